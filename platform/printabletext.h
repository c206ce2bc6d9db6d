#pragma once

#include <QByteArray>
#include <QString>

// Outside bytes (a file name, a value read from a file) as they may be shown in
// a message on a terminal: the printable characters of valid UTF-8 stay as they
// are; control characters (escape sequences among them), format characters such
// as direction overrides, invalid bytes and the backslash itself become \xNN
// for each of their bytes, so nothing can steer the terminal or hide a byte.
QString PrintableText(const QByteArray& bytes);
QString PrintableText(const QString& text);
