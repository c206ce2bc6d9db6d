/*
 * Converts between Windows-1252 bytes and Qt characters. Codes 0x80 .. 0x9F go through the
 * 32-entry table; every other code is the Unicode character of the same number. Decoding gives one
 * character per byte. Encoding searches that table for characters outside the plain ranges, and a
 * character found nowhere becomes "?".
 */
#include "platform/win1252.h"

#include <array>

namespace {

// Codes 0x80 .. 0x9F; the rest of the set equals Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QChar Win1252ToChar(uint8_t code)
{
    // The range check keeps the table index within 0 .. 31.
    if (code >= 0x80 && code <= 0x9F)
        return QChar(HighControls[code - 0x80]);
    return QChar(code);
}

int CharToWin1252(QChar character)
{
    // The common case first: no code 0x80 .. 0x9F stands for a Latin-1 character.
    const char16_t unicode = character.unicode();
    // A character from 0x80 to 0x9F is not returned here; it is found only if the table holds it.
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF))
        return unicode;
    for (size_t i = 0; i < HighControls.size(); ++i)
        if (HighControls[i] == unicode)
            return int(0x80 + i);
    return -1;
}

QString Win1252ToString(const QByteArray& bytes)
{
    // Uninitialised is enough because the loop writes every position.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // Cast to uint8_t first, so a byte of 0x80 or more is not taken as a negative char.
    for (const char byte : bytes)
        *out++ = Win1252ToChar(uint8_t(byte));
    return text;
}

QByteArray StringToWin1252(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar character : text) {
        const int code = CharToWin1252(character);
        bytes.append(char(code < 0 ? '?' : code));
    }
    return bytes;
}
