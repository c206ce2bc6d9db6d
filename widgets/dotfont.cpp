/*
 * Rasterises a font into dot glyphs: each Windows-1252 code from 32 to 255 is drawn alone on a
 * white bitmap, and every non-white pixel in its top-left 32 x 32 corner becomes a dot. Meanwhile
 * it records each glyph's first and last dot columns and grows the shared cell height and width;
 * afterwards dotless glyphs get half-cell columns.
 */
#include "widgets/dotfont.h"

#include "platform/bitmap.h"
#include "platform/win1252.h"

TDotFont MakeDotFont(const TFont& font)
{
    if (font.Name.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0)
        return BuiltInDotFont();
    TDotFont dots;
    TBitmap bitmap(65, 65);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Font() = font;
    for (int code = 32; code < 256; ++code) {
        canvas.Pen() = TPen{clWhite, 1, psSolid, pmCopy};
        canvas.Brush() = TBrush{clWhite, bsSolid};
        // Clearing before each character keeps the last glyph's pixels from counting as this one's
        // dots.
        canvas.Rectangle(0, 0, 65, 65);
        canvas.TextOut(0, 0, QString(Win1252ToChar(uint8_t(code))));
        // Starting with first above last means a glyph without dots keeps last < first, which
        // marks it empty below.
        int first = 31, last = 0;
        for (int row = 0; row < 32; ++row)
            for (int column = 0; column < 32; ++column)
                if (canvas.Pixels(column, row) != clWhite) {
                    dots.Rows[size_t(code)][size_t(row)] |= 1u << column;
                    first = std::min(first, column);
                    last = std::max(last, column);
                    // The cell height is one past the lowest row holding a dot in any glyph.
                    dots.CellHeight = std::max(dots.CellHeight, row + 1);
                }
        dots.LeftCol[size_t(code)] = uint8_t(first);
        dots.RightCol[size_t(code)] = uint8_t(last);
        if (last >= first)
            dots.CellWidth = std::max(dots.CellWidth, last - first + 1);
    }
    // The space, and every character without dots, is half a cell wide.
    for (int code = 0; code < 256; ++code)
        if (code < 32 || code == 32 || dots.RightCol[size_t(code)] < dots.LeftCol[size_t(code)]) {
            dots.LeftCol[size_t(code)] = 0;
            // With a CellWidth of 7, such a glyph spans columns 0 to 3.
            dots.RightCol[size_t(code)] = uint8_t(dots.CellWidth / 2);
        }
    return dots;
}
