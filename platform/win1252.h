#pragma once

#include <QtCore/qbytearray.h>
#include <QtCore/qchar.h>
#include <QtCore/qstring.h>
#include <cstdint>

// Windows-1252, the 8-bit character set of dictionary files, host messages and
// the dot-matrix font. The five codes that 1252 leaves undefined map to the
// C1 control characters of the same number.
QChar Win1252ToChar(uint8_t code);
// The 1252 code of a character, or -1 when 1252 has no such character.
int CharToWin1252(QChar character);
// One character per byte.
QString Win1252ToString(const QByteArray& bytes);
// One byte per character; a character that 1252 has no code for becomes "?".
QByteArray StringToWin1252(const QString& text);
