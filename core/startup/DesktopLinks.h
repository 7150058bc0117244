#pragma once
// Opening web pages and documents with the desktop's associated application (side panel, reports,
// CAD drawings). The opener is passed in so that tests and the command line can stand in for the
// desktop; a false result is the failure reported.
#include "core/common/Message.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnsize {

using UrlOpener = std::function<bool(const QUrl&)>;

// The desktop's opener (QDesktopServices::openUrl).
UrlOpener DesktopOpener();

// `address` as opened: "http://" is put in front of an address that does not begin with "http"
// (compared without regard to case).
QUrl WebPageUrl(const QString& address);

// Opens a web address. On failure: a warning titled "URL Failed" with the text address + CR LF CR LF +
// "Web page not opened:".
std::optional<Message> OpenWebPage(const QString& address, const UrlOpener& open);

// Opens a file with its associated application. On failure: a warning titled "Launch Application
// Failed" with the text path + CR LF CR LF + "File not opened:".
std::optional<Message> OpenDocument(const QString& path, const UrlOpener& open);

} // namespace tarnsize
