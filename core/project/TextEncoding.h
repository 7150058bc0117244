#pragma once
// Text of the files the program writes for other programs: Windows-1252 bytes, UTF-8 accepted back.
#include <QByteArray>
#include <QString>

namespace tarnsize {

// `text` as Windows-1252 bytes; a character that code page lacks becomes "?".
QByteArray EncodeWindows1252(const QString& text);

// Bytes read from a file: UTF-8 when they are valid UTF-8 (a byte-order mark is dropped), otherwise
// Windows-1252.
QString DecodeProjectText(const QByteArray& bytes);

} // namespace tarnsize
