/*
 * Turns outside bytes into text for a terminal message: DecodeOne measures each UTF-8 sequence,
 * and PrintableText keeps printable ones except the backslash and writes every other byte as \xNN.
 * The QString overload works on its UTF-8 bytes.
 */
#include "platform/printabletext.h"

namespace {

// The length of the valid UTF-8 sequence at `at` and its code point; 0 when the
// bytes there are no valid sequence (a stray byte, an overlong form, a surrogate).
int DecodeOne(const QByteArray& bytes, qsizetype at, char32_t& codePoint)
{
    const auto byte = [&](qsizetype i) { return uchar(bytes[i]); };
    const uchar lead = byte(at);
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    const int length = lead >= 0xF0 && lead < 0xF8 ? 4 : lead >= 0xE0 && lead < 0xF0 ? 3 : lead >= 0xC0 && lead < 0xE0 ? 2 : 0;
    static constexpr char32_t Minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (length == 0 || at + length > bytes.size())
        return 0;
    // The mask keeps the lead byte's payload bits: for length 2, 0x7F >> 2 is 0x1F, the five low
    // bits of 110xxxxx.
    codePoint = lead & (0x7F >> length);
    for (int i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(at + i) & 0x3F);
    }
    const bool surrogate = codePoint >= 0xD800 && codePoint <= 0xDFFF;
    // C0 80 decodes to 0, below the minimum 0x80 for two bytes, so this overlong form gives 0.
    return codePoint < Minimum[length] || codePoint > 0x10FFFF || surrogate ? 0 : length;
}

} // namespace

QString PrintableText(const QByteArray& bytes)
{
    QString text;
    for (qsizetype at = 0; at < bytes.size();) {
        char32_t codePoint = 0;
        const int length = DecodeOne(bytes, at, codePoint);
        if (length > 0 && codePoint != U'\\' && QChar::isPrint(codePoint)) {
            text += QString::fromUtf8(bytes.constData() + at, length);
            at += length;
            continue;
        }
        // A length of 0 counts as 1, so an invalid byte is escaped alone and decoding starts again
        // at the next byte.
        for (const qsizetype end = at + qMax(length, 1); at < end; ++at)
            text += QStringLiteral("\\x%1").arg(uchar(bytes[at]), 2, 16, QLatin1Char('0'));
    }
    return text;
}

QString PrintableText(const QString& text)
{
    return PrintableText(text.toUtf8());
}
