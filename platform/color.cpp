#include "platform/color.h"

#include <array>

namespace {

// The classic desktop scheme, indexed by system-colour number.
constexpr std::array<TColor, 31> ClassicSystemColors = {
    RGBColor(212, 208, 200), // scroll bar
    RGBColor(58, 110, 165),  // desktop background
    RGBColor(10, 36, 106),   // active caption
    RGBColor(128, 128, 128), // inactive caption
    RGBColor(212, 208, 200), // menu
    RGBColor(255, 255, 255), // window
    RGBColor(0, 0, 0),       // window frame
    RGBColor(0, 0, 0),       // menu text
    RGBColor(0, 0, 0),       // window text
    RGBColor(255, 255, 255), // caption text
    RGBColor(212, 208, 200), // active border
    RGBColor(212, 208, 200), // inactive border
    RGBColor(128, 128, 128), // application workspace
    RGBColor(10, 36, 106),   // highlight
    RGBColor(255, 255, 255), // highlight text
    RGBColor(212, 208, 200), // button face
    RGBColor(128, 128, 128), // button shadow
    RGBColor(128, 128, 128), // gray text
    RGBColor(0, 0, 0),       // button text
    RGBColor(212, 208, 200), // inactive caption text
    RGBColor(255, 255, 255), // button highlight
    RGBColor(64, 64, 64),    // 3-D dark shadow
    RGBColor(212, 208, 200), // 3-D light
    RGBColor(0, 0, 0),       // info text
    RGBColor(255, 255, 225), // info background
    RGBColor(181, 181, 181), // (unused slot)
    RGBColor(0, 0, 128),     // hot-tracked item
    RGBColor(166, 202, 240), // gradient of the active caption
    RGBColor(192, 192, 192), // gradient of the inactive caption
    RGBColor(10, 36, 106),   // menu highlight
    RGBColor(212, 208, 200), // menu bar
};

} // namespace

TColor ColorToRGB(TColor color)
{
    if (color & clSystemColor) {
        const unsigned index = color & 0xFF;
        return index < ClassicSystemColors.size() ? ClassicSystemColors[index] : clBlack;
    }
    if (color == clNone)
        return clBlack;
    if (color == clDefault)
        return clWhite;
    return color & 0xFFFFFF;
}

QRgb ResolvedColorToQRgb(TColor color)
{
    const TColor c = ColorToRGB(color);
    return qRgb(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}

TColor QRgbToColor(QRgb rgb)
{
    return RGBColor(qRed(rgb), qGreen(rgb), qBlue(rgb));
}
