#include "desktop/graphs/GraphResultsWindow.h"

#include "core/common/Message.h"
#include "graphctl/SGraphCtl.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

namespace tarnsize {

namespace {

const QString kUnloadTag = QStringLiteral("Unload");
const QString kZoomTips = QStringLiteral("Use the left mouse button to drag an area to zoom in to, and click with the "
                                         "mouse button to zoom out to full extents. ");
const QColor kZoomTipsColour(67, 95, 133);

} // namespace

GraphResultsWindow::GraphResultsWindow(MessageSink* messages, QWidget* parent) : QDialog(parent), messages_(messages) {
    setWindowTitle(QStringLiteral("Graph"));
    setObjectName(QStringLiteral("graphResults"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    graph_ = new plotmere::SGraphCtl(this);
    graph_->setObjectName(QStringLiteral("graph"));
    if (messages_) graph_->SetMessageSink(messages_);
    print_ = new QPushButton(QStringLiteral("Print..."), this);
    print_->setObjectName(QStringLiteral("print"));
    zoomTips_ = new QLabel(kZoomTips, this);
    zoomTips_->setObjectName(QStringLiteral("zoomTips"));
    QPalette tips = zoomTips_->palette();
    tips.setColor(QPalette::WindowText, kZoomTipsColour);
    zoomTips_->setPalette(tips);
    zoomTips_->setAttribute(Qt::WA_TranslucentBackground);
    zoomTips_->setWordWrap(true);
    connect(print_, &QPushButton::clicked, this, [this] {
        try {
            printGraph();
        } catch (const plotmere::GraphError& error) {
            if (messages_) messages_->show(Message{QStringLiteral("Graph"), error.description(), MessageIcon::Warning});
        } catch (...) {
        }
    });
    resize(kDesignedWidth, kDesignedHeight);
}

void GraphResultsWindow::showEvent(QShowEvent* event) {
    // Loading: centred on the screen, the tag cleared.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QDialog::showEvent(event);
}

void GraphResultsWindow::closeEvent(QCloseEvent* event) {
    if (tag_ != kUnloadTag) {
        event->ignore();
        hide();
        if (isModal()) done(QDialog::Rejected);
        return;
    }
    QDialog::closeEvent(event);
}

void GraphResultsWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width();
    const int h = height();
    // The print button sits on the right of the zoom tip's band at the bottom.
    const int tipsHeight = std::max(zoomTips_->heightForWidth(w - 100), print_->sizeHint().height());
    zoomTips_->setGeometry(5, h - tipsHeight, w - 100, tipsHeight);
    graph_->setGeometry(10, 5, w - 20, h - tipsHeight - 10);
    print_->setGeometry(w - 86, h - print_->sizeHint().height() - 5, 80, print_->sizeHint().height());
}

void GraphResultsWindow::printGraph() {
    if (!choosePrinter) {
        graph_->PrintGraph();
        return;
    }
    QPrinter printer;
    if (!choosePrinter(printer)) return; // cancelled: nothing is printed
    graph_->PrintGraph(&printer);
}

} // namespace tarnsize
