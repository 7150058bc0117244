#include "desktop/graphs/PsdPicturesWindow.h"

#include "core/common/Message.h"
#include "core/project/Project.h"
#include "core/startup/EditionSettings.h"
#include "core/startup/StartupSession.h"
#include "desktop/common/Twips.h"
#include "desktop/wizard/WizardHost.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>

namespace tarnsize {

namespace {

// Picture 1 gives the window 300 twips more height and 100 twips less width than the picture.
constexpr int kPicture1ExtraHeight = 300 / kTwipsPerPixel; // px
constexpr int kPicture1LessWidth = 100 / kTwipsPerPixel;   // px
constexpr int kButtonMargin = 8;                           // px

} // namespace

QString PsdPicturesWindow::PictureFile(const QString& installFolder, int index) {
    return installFolder + QStringLiteral("/Pictures/psd%1.png").arg(index);
}

PsdPicturesWindow::PsdPicturesWindow(WizardHost& host, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), host_(host) {
    setWindowTitle(QStringLiteral("Particle size distributions"));
    setObjectName(QStringLiteral("psdPictures"));
    setModal(true);
    pictureIndex_ = host.project().Distributor == QLatin1String("Dostra") ? 1 : 0;
    picture_ = QPixmap(PictureFile(host.session().installFolder().path(), pictureIndex_));
    pictureLabel_ = new QLabel(this);
    pictureLabel_->setObjectName(QStringLiteral("picture%1").arg(pictureIndex_));
    pictureLabel_->setPixmap(picture_);
    pictureLabel_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    print_ = new QPushButton(QStringLiteral("Print..."), this);
    print_->setObjectName(QStringLiteral("print"));
    close_ = new QPushButton(QStringLiteral("Close"), this);
    close_->setObjectName(QStringLiteral("close"));
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(print_, &QPushButton::clicked, this, [this] {
        try {
            print();
        } catch (...) {
        }
    });

    // The window takes the picture's size (picture 1: taller and narrower); the buttons sit in the
    // picture's free band at the bottom right.
    QSize size = picture_.isNull() ? QSize(480, 320) : picture_.size();
    if (pictureIndex_ == 1) size += QSize(-kPicture1LessWidth, kPicture1ExtraHeight);
    setFixedSize(size);
    pictureLabel_->setGeometry(0, 0, size.width(), size.height());
    const QSize button = close_->sizeHint().expandedTo(print_->sizeHint());
    const int y = size.height() - button.height() - kButtonMargin;
    close_->setGeometry(size.width() - button.width() - kButtonMargin, y, button.width(), button.height());
    print_->setGeometry(size.width() - 2 * (button.width() + kButtonMargin), y, button.width(), button.height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
}

void PsdPicturesWindow::print() {
    int error = 0;
    QString description;
    QPrinter printer(QPrinter::HighResolution);
    bool chosen = false;
    if (choosePrinter) {
        chosen = choosePrinter(printer);
    } else {
        QPrintDialog dialog(&printer, this);
        chosen = dialog.exec() == QDialog::Accepted;
    }
    if (!chosen) {
        error = kPrintCancelled;
        description = QStringLiteral("The printer dialog was cancelled; nothing was printed.");
    } else {
        const bool landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
        printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        const QSizeF box =
            landscape ? QSizeF(kLandscapeBoxWidth, kLandscapeBoxHeight) : QSizeF(kPortraitBoxWidth, kPortraitBoxHeight);
        QPainter painter;
        if (!painter.begin(&printer)) {
            error = kPrintFailed;
            description = QStringLiteral("The printer could not be started.");
        } else {
            // Inches on the page: the full page's resolution, measured from the paper's corner.
            const double dpi = printer.resolution();
            const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
            const QRectF page = printer.pageRect(QPrinter::DevicePixel);
            const QPointF corner = paper.topLeft() - page.topLeft();
            const QRectF target(corner.x() + kBoxOffset * dpi, corner.y() + kBoxOffset * dpi, box.width() * dpi,
                                box.height() * dpi);
            painter.drawPixmap(target, picture_, QRectF(picture_.rect()));
            painter.end();
            lastBox_ = box;
        }
    }
    if (error != 0) {
        host_.messages().show(Message{
            AppTitle(host_.project().BrandName),
            QStringLiteral("Error (#%1) occurred while trying to print map:\r\n\r\n%2").arg(error).arg(description),
            MessageIcon::Information});
    }
}

} // namespace tarnsize
