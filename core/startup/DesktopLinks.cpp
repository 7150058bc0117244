#include "core/startup/DesktopLinks.h"

#include <QDesktopServices>

namespace tarnsize {

UrlOpener DesktopOpener() {
    return [](const QUrl& url) { return QDesktopServices::openUrl(url); };
}

QUrl WebPageUrl(const QString& address) {
    const QString trimmed = address.trimmed();
    if (trimmed.startsWith(QLatin1String("http"), Qt::CaseInsensitive)) return QUrl(trimmed);
    return QUrl(QStringLiteral("http://") + trimmed);
}

std::optional<Message> OpenWebPage(const QString& address, const UrlOpener& open) {
    const QUrl url = WebPageUrl(address);
    if (url.isValid() && open && open(url)) return std::nullopt;
    return Message{QStringLiteral("URL Failed"), address + QStringLiteral("\r\n\r\nWeb page not opened:"),
                   MessageIcon::Warning};
}

std::optional<Message> OpenDocument(const QString& path, const UrlOpener& open) {
    if (!path.isEmpty() && open && open(QUrl::fromLocalFile(path))) return std::nullopt;
    return Message{QStringLiteral("Launch Application Failed"), path + QStringLiteral("\r\n\r\nFile not opened:"),
                   MessageIcon::Warning};
}

} // namespace tarnsize
