#include "widgets/numpaneltext.h"

#include "platform/datetime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr QChar DegreeSign(0xB0);

QString Printf(const char* format, int precision, double value)
{
    char text[512];
    std::snprintf(text, sizeof text, format, precision, value);
    return QString::fromLatin1(text);
}

// The last `count` digits of the low 32 bits in a power-of-two base, zero-padded.
QString LowDigits(int64_t value, int count, int bitsPerDigit)
{
    const uint32_t bits = uint32_t(uint64_t(value));
    QString digits;
    for (int i = 0; i < count; ++i) {
        const int shift = i * bitsPerDigit;
        const uint32_t digit = shift < 32 ? (bits >> shift) & ((1u << bitsPerDigit) - 1) : 0;
        digits.prepend(QLatin1Char("0123456789ABCDEF"[digit]));
    }
    return digits;
}

bool InRange(double value, double low, double high)
{
    return value >= low && value <= high;
}

} // namespace

namespace {

// The text of the types that go on to the separator and sign step; the
// indicator when the number has no text of that type.
QString PlainText(const TNumberFormat& format, double value, int p)
{
    if (!std::isfinite(value))
        return format.OverflowIndicator;
    // Halves to even, as the processor rounds by default.
    const double rounded = std::nearbyint(value);
    // Whole degrees and plain integers beyond 64 bits have no integer to write.
    const bool fitsInt64 = InRange(std::trunc(value), -9.2e18, 9.2e18) && InRange(rounded, -9.2e18, 9.2e18);
    switch (format.DisplayType) {
    case dtFloat: return Printf("%.*g", p, value);
    case dtFixP: return Printf("%.*f", p, value);
    case dtExp: return Printf("%.*e", p, value);
    case dtZeroInt: {
        if (!InRange(value, -2147483648.0, 2147483647.0))
            return format.OverflowIndicator;
        // At least one digit, as "%.0d" of the classic formatter writes "0" for zero.
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.*lld", std::max(p, 1), static_cast<long long>(rounded));
        return QString::fromLatin1(digits);
    }
    case dtInt: return fitsInt64 ? QString::number(static_cast<long long>(rounded)) : format.OverflowIndicator;
    case dtOct:
        if (!InRange(value, -2147483648.0, 4294967295.0))
            return format.OverflowIndicator;
        return LowDigits(int64_t(rounded), std::min(p, 11), 3);
    case dtDeg: return Printf("%.*f", std::min(p, 8), value) + DegreeSign;
    case dtDegMin: {
        if (!fitsInt64)
            return format.OverflowIndicator;
        const int decimals = std::min(p, 8);
        const double minutes = (std::fabs(value) - std::floor(std::fabs(value))) * 60;
        char field[64];
        std::snprintf(field, sizeof field, "%*.*f", decimals + 3, decimals, minutes);
        return QString::number(static_cast<long long>(std::trunc(value))) + DegreeSign + QLatin1Char(' ')
            + QString::fromLatin1(field) + QLatin1Char('\'');
    }
    case dtDegMinSec: {
        if (!fitsInt64)
            return format.OverflowIndicator;
        const int decimals = std::min(p, 8);
        const double minutes = (std::fabs(value) - std::floor(std::fabs(value))) * 60;
        const double seconds = (minutes - std::floor(minutes)) * 60;
        char field[64];
        std::snprintf(field, sizeof field, "%2d' %*.*f\"", int(minutes), decimals + 3, decimals, seconds);
        return QString::number(static_cast<long long>(std::trunc(value))) + DegreeSign + QLatin1Char(' ')
            + QString::fromLatin1(field);
    }
    default: return {};
    }
}

} // namespace

QString NumberText(const TNumberFormat& format, double value)
{
    const int p = std::clamp(format.Precision, 0, 15);
    // Hexadecimal, binary, dates and the state text keep their characters as they are.
    switch (format.DisplayType) {
    case dtState: return format.StateText;
    case dtDateTime: {
        const QString date = std::isfinite(value) ? FormatDateTime(format.DTFormat, value) : QString();
        return date.isEmpty() ? format.OverflowIndicator : date;
    }
    case dtHex:
    case dtBin:
        if (!InRange(value, -2147483648.0, 4294967295.0))
            return format.OverflowIndicator;
        return format.DisplayType == dtHex ? LowDigits(int64_t(std::nearbyint(value)), std::min(p, 8), 4)
                                           : LowDigits(int64_t(std::nearbyint(value)), std::min(p, 32), 1);
    default: break;
    }
    // Every other text, the overflow indicator too, takes the separator and the sign.
    QString text = PlainText(format, value, p);
    if (format.Comma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (format.ForcePlusSign && value > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}
