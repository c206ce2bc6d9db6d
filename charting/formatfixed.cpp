#include "charting/formatfixed.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

constexpr int SignificantDigits = 18;
constexpr int MaxWidth = 255;
constexpr int MaxDecimals = 216;

// |value| = 0.d1 d2 ... d18 * 10^Exponent; zero has all digits 0 and Exponent 1.
struct DecimalExpansion {
    std::array<char, SignificantDigits> Digits;
    int Exponent = 1;

    bool IsZero() const
    {
        return std::all_of(Digits.begin(), Digits.end(), [](char d) { return d == '0'; });
    }
    char DigitAt(int position) const
    {
        return position >= 0 && position < SignificantDigits ? Digits[size_t(position)] : '0';
    }
};

DecimalExpansion Expand(long double magnitude)
{
    DecimalExpansion expansion;
    expansion.Digits.fill('0');
    if (magnitude == 0)
        return expansion;
    char text[64];
    std::snprintf(text, sizeof text, "%.*Le", SignificantDigits - 1, magnitude);
    // text is "d.ddddddddddddddddde+XX"
    expansion.Digits[0] = text[0];
    std::copy(text + 2, text + 1 + SignificantDigits, expansion.Digits.begin() + 1);
    expansion.Exponent = std::atoi(text + 2 + SignificantDigits) + 1;
    return expansion;
}

// Keeps the first `keep` digits, rounding half away from zero on the next one.
void RoundToDigits(DecimalExpansion& expansion, int keep)
{
    if (keep >= SignificantDigits)
        return;
    const bool roundUp = keep >= 0 && expansion.Digits[size_t(keep)] >= '5';
    for (int i = std::max(keep, 0); i < SignificantDigits; ++i)
        expansion.Digits[size_t(i)] = '0';
    if (!roundUp)
        return;
    int i = keep - 1;
    while (i >= 0 && expansion.Digits[size_t(i)] == '9')
        expansion.Digits[size_t(i--)] = '0';
    if (i >= 0) {
        ++expansion.Digits[size_t(i)];
    } else {
        // Carry out of the first digit: 0.999.. becomes 0.1 * 10^(e + 1).
        std::rotate(expansion.Digits.rbegin(), expansion.Digits.rbegin() + 1, expansion.Digits.rend());
        expansion.Digits[0] = '1';
        ++expansion.Exponent;
    }
}

QString PadLeft(const QString& text, int width)
{
    return text.size() >= width ? text : QString(width - text.size(), QLatin1Char(' ')) + text;
}

QString FixedText(long double value, int decimals)
{
    DecimalExpansion expansion = Expand(std::fabs(value));
    RoundToDigits(expansion, expansion.Exponent + decimals);
    QString text;
    if (value < 0)
        text += QLatin1Char('-');
    if (expansion.IsZero() || expansion.Exponent <= 0) {
        text += QLatin1Char('0');
    } else {
        for (int i = 0; i < expansion.Exponent; ++i)
            text += QLatin1Char(expansion.DigitAt(i));
    }
    if (decimals > 0) {
        text += QLatin1Char('.');
        for (int i = 0; i < decimals; ++i)
            text += QLatin1Char(expansion.DigitAt(expansion.Exponent + i));
    }
    return text;
}

QString ExponentText(long double value, int fieldWidth)
{
    const int significant = std::clamp(fieldWidth - 8, 2, SignificantDigits);
    DecimalExpansion expansion = Expand(std::fabs(value));
    RoundToDigits(expansion, significant);
    const int exponent = expansion.IsZero() ? 0 : expansion.Exponent - 1;
    QString text;
    text += QLatin1Char(value < 0 ? '-' : ' ');
    text += QLatin1Char(expansion.Digits[0]);
    text += QLatin1Char('.');
    for (int i = 1; i < significant; ++i)
        text += QLatin1Char(expansion.Digits[size_t(i)]);
    text += QLatin1Char('E');
    text += QLatin1Char(exponent < 0 ? '-' : '+');
    text += QStringLiteral("%1").arg(std::abs(exponent), 4, 10, QLatin1Char('0'));
    return PadLeft(text, fieldWidth);
}

// Drops the two leading digits of a four-digit exponent; when they were not "00"
// the number does not fit and every character becomes "*".
QString ShortenExponent(QString text)
{
    const qsizetype digits = text.size() - 4;
    const bool fits = text.mid(digits, 2) == QLatin1String("00");
    text.remove(digits, 2);
    if (!fits)
        text.fill(QLatin1Char('*'));
    return text;
}

QString ZeroPadded(QString text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == QLatin1Char(' '))
        text[i++] = QLatin1Char('0');
    if (i < text.size() && text[i] == QLatin1Char('-')) {
        text[i] = QLatin1Char('0');
        text[0] = QLatin1Char('-');
    }
    return text;
}

} // namespace

namespace {

QString Formatted(int Width, int Decimals, long double Value)
{
    const int width = int(std::min<long long>(std::llabs(Width), MaxWidth));
    const int fieldWidth = Decimals == -2 ? width + 2 : width;

    if (std::isnan(Value))
        return PadLeft(QStringLiteral("Nan"), fieldWidth);
    if (std::isinf(Value))
        return PadLeft(Value > 0 ? QStringLiteral("+Inf") : QStringLiteral("-Inf"), fieldWidth);

    QString text;
    if (Decimals == -2)
        text = ShortenExponent(ExponentText(Value, fieldWidth));
    else if (Decimals < 0)
        text = ExponentText(Value, fieldWidth);
    else if (std::fabs(Value) >= 1e36L)
        text = ExponentText(Value, width + 2);
    else
        text = PadLeft(FixedText(Value, std::min(Decimals, MaxDecimals)), width);

    return Width < 0 ? ZeroPadded(text) : text;
}

// The last texts made, by their arguments. A chart's full paint formats the same
// ruler labels every time, and the simulation's window the same few values as
// its scroll bar moves back and forth; the 18-digit expansion takes a printf of
// a long double, which costs more than the rest of the label.
struct TRecentText {
    int Width = 0, Decimals = 0;
    long double Value = 0;
    QString Text;
};

} // namespace

QString FormatFixed(int Width, int Decimals, long double Value)
{
    constexpr size_t Slots = 64;
    thread_local std::array<TRecentText, Slots> recent;
    if (std::isnan(Value))
        return Formatted(Width, Decimals, Value);
    const size_t slot = (std::hash<double>{}(double(Value)) ^ (size_t(unsigned(Width)) * 31) ^ size_t(unsigned(Decimals)))
        % Slots;
    TRecentText& entry = recent[slot];
    // -0 and 0 are equal but may not print alike.
    if (entry.Text.isNull() || entry.Width != Width || entry.Decimals != Decimals || entry.Value != Value
        || std::signbit(entry.Value) != std::signbit(Value))
        entry = {Width, Decimals, Value, Formatted(Width, Decimals, Value)};
    return entry.Text;
}
