#pragma once

#include "platform/graphicstypes.h"

#include <array>
#include <cstdint>

// A font of dots: per character code (Windows-1252) its first and last dot column
// and up to 32 rows of 32 dots (bit k of a row is column k, bit 0 the leftmost).
struct TDotFont {
    int CellWidth = 0;  // the widest glyph, in dots
    int CellHeight = 0; // rows in use
    std::array<uint8_t, 256> LeftCol{};
    std::array<uint8_t, 256> RightCol{};
    std::array<std::array<uint32_t, 32>, 256> Rows{};
};

// The display's own 7 x 12 font.
TDotFont BuiltInDotFont();

// The font of a control: the built-in one for the name "default" (in any case),
// otherwise the given font rasterised once, every pixel that is not white a dot.
// Characters without dots take the width of the space.
TDotFont MakeDotFont(const TFont& font);
