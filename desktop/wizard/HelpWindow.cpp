#include "desktop/wizard/HelpWindow.h"

#include "core/common/Message.h"
#include "desktop/common/ScreenFit.h"

#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace tarnsize {

namespace {

constexpr int kWidthPx = 760;
constexpr int kHeightPx = 560;

QString TopicAnchor(int topic) { return QStringLiteral("topic-%1").arg(topic); }

} // namespace

HelpWindow::HelpWindow(MessageSink& messages, QWidget* parent) : QWidget(parent, Qt::Window), messages_(messages) {
    setObjectName(QStringLiteral("help"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    browser_ = new QTextBrowser;
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_);
    resize(kWidthPx, kHeightPx);
}

QString HelpWindow::MissingFileText(const QString& helpFile) {
    return QStringLiteral("The help file was not found:\r\n\r\n") +
           (helpFile.isEmpty() ? QStringLiteral("(no help file is chosen for this distributor)") : helpFile);
}

bool HelpWindow::showTopic(const QString& helpFile, int topic) {
    const QFileInfo file(helpFile);
    if (helpFile.isEmpty() || !file.isFile() || !file.isReadable()) {
        messages_.show(Message{QStringLiteral("Help"), MissingFileText(helpFile), MessageIcon::Warning});
        return false;
    }
    QUrl url = QUrl::fromLocalFile(file.absoluteFilePath());
    url.setFragment(TopicAnchor(topic));
    browser_->setSource(url);
    // A topic that names an anchor of the page scrolls there even when the page did not change.
    browser_->scrollToAnchor(TopicAnchor(topic));
    const QString title = browser_->documentTitle();
    setWindowTitle(title.isEmpty() ? QStringLiteral("Help") : title);
    if (!isVisible()) {
        // Opened within the screen the program is on, however small.
        const QScreen* on = parentWidget() ? parentWidget()->screen() : screen();
        resize(FitOnScreen(size(), *on));
        move(on->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    show();
    raise();
    activateWindow();
    return true;
}

} // namespace tarnsize
