/*
 * Folds a message to one line: line breaks become blanks, runs of white space collapse, and a
 * non-empty title prefixes a non-empty body.
 */
#include "message/Message.h"

namespace tarnsize {

QString Message::oneLine() const {
    QString body = text;
    body.replace(QLatin1String("\r\n"), QLatin1String(" "));
    body.replace(QLatin1Char('\n'), QLatin1Char(' '));
    body.replace(QLatin1Char('\r'), QLatin1Char(' '));
    body = body.simplified();
    if (title.isEmpty()) return body;
    if (body.isEmpty()) return title;
    return title + QLatin1String(": ") + body;
}

} // namespace tarnsize
