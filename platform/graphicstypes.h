#pragma once

#include "platform/color.h"

#include <QtCore/qobjectdefs.h>
#include <QtCore/qstring.h>
#include <cstdint>

class QFont;

// The drawing vocabulary of the classic desktop. The enumerations live in a Qt
// namespace so that properties can use them; the using-declarations below make
// their classic names (psSolid, bsClear, taCenter ...) usable unqualified.
namespace Gfx {
Q_NAMESPACE

enum TPenStyle : uint8_t { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
Q_ENUM_NS(TPenStyle)

enum TPenMode : uint8_t { pmCopy, pmXor };
Q_ENUM_NS(TPenMode)

enum TBrushStyle : uint8_t { bsSolid, bsClear };
Q_ENUM_NS(TBrushStyle)

enum TAlignment : uint8_t { taLeftJustify, taRightJustify, taCenter };
Q_ENUM_NS(TAlignment)

enum TFontStyle : uint8_t { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
Q_ENUM_NS(TFontStyle)

} // namespace Gfx

using Gfx::TAlignment;
using Gfx::TBrushStyle;
using Gfx::TFontStyle;
using Gfx::TPenMode;
using Gfx::TPenStyle;
using enum Gfx::TPenStyle;
using enum Gfx::TPenMode;
using enum Gfx::TBrushStyle;
using enum Gfx::TAlignment;
using enum Gfx::TFontStyle;

// The left edge of a text `width` pixels wide that is aligned at `x`: starting
// there, ending there, or centred on it.
constexpr int AlignedLeft(int x, int width, TAlignment alignment)
{
    return alignment == taRightJustify ? x - width : alignment == taCenter ? x - width / 2 : x;
}

// A set of TFontStyle flags.
using TFontStyles = uint8_t;

// Lines are 1-pixel cosmetic lines when Width is 1; a wider pen always draws
// solid, as on the classic desktop, whatever its style.
struct TPen {
    TColor Color = clBlack;
    int Width = 1;
    TPenStyle Style = psSolid;
    TPenMode Mode = pmCopy;
    bool operator==(const TPen&) const = default;
};

struct TBrush {
    TColor Color = clWhite;
    TBrushStyle Style = bsSolid;
    bool operator==(const TBrush&) const = default;
};

// Fonts are set by pixel height (the em height, without internal leading).
// Classic face names are drawn with installed free faces of the same metrics.
struct TFont {
    QString Name = QStringLiteral("MS Sans Serif");
    int Height = 13;
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;
};

// The installed face that stands in for a classic face name ("Arial" and
// "MS Sans Serif" -> Liberation Sans, "Courier New" -> Liberation Mono, ...);
// other names are returned unchanged.
QString MapFaceName(const QString& name);

// The QFont that draws a TFont: mapped face, pixel size, styles, no antialiasing
// so that text pixels are the same on every machine.
QFont ToQFont(const TFont& font);
// The same face and size for Qt's own controls (labels, buttons), which draw
// their text the desktop's way.
QFont ToControlFont(const QString& face, int height, TFontStyles style = 0);

// A coordinate as a pixel. Clamping comes first, so a point far outside still
// gives a pixel; halves go to the even neighbour, like the processor's own
// rounding, so results match a program compiled the classic way. NaN gives 0.
inline int RoundPixel(double value)
{
    if (!(value == value))
        return 0;
    constexpr double limit = 2147483647.0;
    value = value < -limit ? -limit : value > limit ? limit : value;
    // Adding and taking away 1.5 * 2^52 leaves the nearest integer, halves to
    // even, without a call into the maths library.
    constexpr double shift = 6755399441055744.0;
    return int((value + shift) - shift);
}

// The same for an extended-precision value, rounded as it is: narrowing it to a
// double first could round a value just below a half up to it.
inline int RoundPixel(long double value)
{
    if (!(value == value))
        return 0;
    constexpr long double limit = 2147483647.0L;
    value = value < -limit ? -limit : value > limit ? limit : value;
    // 1.5 * 2^63: the sum's last mantissa bit is worth 1. The whole number that
    // is left converts to int through a double, which spares the x87 unit a
    // switch of its rounding mode.
    constexpr long double shift = 13835058055282163712.0L;
    return int(double((value + shift) - shift));
}

// A rectangle as the classic desktop gives it: Right and Bottom are exclusive.
struct TRect {
    int Left = 0;
    int Top = 0;
    int Right = 0;
    int Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool operator==(const TRect&) const = default;
};

struct TPoint {
    int X = 0;
    int Y = 0;
    bool operator==(const TPoint&) const = default;
};
