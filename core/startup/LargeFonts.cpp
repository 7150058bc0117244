#include "core/startup/LargeFonts.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>

namespace tarnsize {

namespace {
constexpr int kLargestSmallFontHeight = 16; // px
}

bool IsLargeFonts() {
    const auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || !QGuiApplication::primaryScreen()) return false;
    return QFontMetrics(QGuiApplication::font()).height() > kLargestSmallFontHeight;
}

Message LargeFontsMessage(const QString& appTitle) {
    const QString crLf = QStringLiteral("\r\n");
    const QStringList lines{
        QStringLiteral("This computer is using large fonts."),
        QString(),
        appTitle + QStringLiteral(" is hardwired to the Windows default of small fonts."),
        QStringLiteral("We strongly recommend you change your system settings back to the default."),
        QString(),
        QStringLiteral("We apologize for any inconvenience this might cause."),
        QString(),
        QStringLiteral("To change your font settings back:"),
        QString(),
        QStringLiteral("Click on Start Menu and then click on Control Panel."),
        QStringLiteral("Then double click on Display, select the Settings tab and click on Advanced."),
        QStringLiteral("Under the Display settings, select Normal size."),
    };
    return Message{appTitle, lines.join(crLf), MessageIcon::Information};
}

} // namespace tarnsize
