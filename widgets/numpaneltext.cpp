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

QString NumberText(const TNumberFormat& format, double value)
{
    const TDisplay type = format.DisplayType;
    if (type == dtState)
        return format.StateText;
    if (!std::isfinite(value))
        return format.OverflowIndicator;
    const int p = std::clamp(format.Precision, 0, 15);
    // Halves to even, as the processor rounds by default.
    const double rounded = std::nearbyint(value);
    QString text;
    switch (type) {
    case dtFloat: text = Printf("%.*g", p, value); break;
    case dtFixP: text = Printf("%.*f", p, value); break;
    case dtExp: text = Printf("%.*e", p, value); break;
    case dtHex:
        if (!InRange(value, -2147483648.0, 4294967295.0))
            return format.OverflowIndicator;
        return LowDigits(int64_t(rounded), std::min(p, 8), 4);
    case dtZeroInt: {
        if (!InRange(value, -2147483648.0, 2147483647.0))
            return format.OverflowIndicator;
        char digits[64];
        std::snprintf(digits, sizeof digits, "%.*lld", p, static_cast<long long>(rounded));
        text = QString::fromLatin1(digits);
        break;
    }
    case dtInt:
        // Beyond 64 bits there is no integer to write.
        if (!InRange(rounded, -9.2e18, 9.2e18))
            return format.OverflowIndicator;
        text = QString::number(static_cast<long long>(rounded));
        break;
    case dtDateTime: {
        const QString date = FormatDateTime(format.DTFormat, value);
        return date.isEmpty() ? format.OverflowIndicator : date;
    }
    case dtBin:
        if (!InRange(value, -2147483648.0, 4294967295.0))
            return format.OverflowIndicator;
        return LowDigits(int64_t(rounded), std::min(p, 32), 1);
    case dtOct:
        if (!InRange(value, -2147483648.0, 4294967295.0))
            return format.OverflowIndicator;
        text = LowDigits(int64_t(rounded), std::min(p, 11), 3);
        break;
    case dtDeg: text = Printf("%.*f", std::min(p, 8), value) + DegreeSign; break;
    case dtDegMin: {
        const int decimals = std::min(p, 8);
        const double minutes = (std::fabs(value) - std::floor(std::fabs(value))) * 60;
        char field[64];
        std::snprintf(field, sizeof field, "%*.*f", decimals + 3, decimals, minutes);
        text = QString::number(static_cast<long long>(std::trunc(value))) + DegreeSign + QLatin1Char(' ')
            + QString::fromLatin1(field) + QLatin1Char('\'');
        break;
    }
    case dtDegMinSec: {
        const int decimals = std::min(p, 8);
        const double minutes = (std::fabs(value) - std::floor(std::fabs(value))) * 60;
        const double seconds = (minutes - std::floor(minutes)) * 60;
        char field[64];
        std::snprintf(field, sizeof field, "%2d' %*.*f\"", int(minutes), decimals + 3, decimals, seconds);
        text = QString::number(static_cast<long long>(std::trunc(value))) + DegreeSign + QLatin1Char(' ')
            + QString::fromLatin1(field);
        break;
    }
    default: break;
    }
    if (format.Comma)
        text.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        text.replace(QLatin1Char(','), QLatin1Char('.'));
    if (format.ForcePlusSign && value > 0)
        text.prepend(QLatin1Char('+'));
    return text;
}
