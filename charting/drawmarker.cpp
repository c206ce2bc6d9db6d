/*
 * Draws a chart point marker chosen by a kind number, centred on a point. DrawMarker sets the
 * brush to the pen colour first, so filled shapes are in one colour. Kinds with a 7 x 7 glyph are
 * set pixel by pixel on screen and drawn with strokes on a printer. Other kinds are boxes,
 * ellipses, polygons or strokes around the point, and any kind without a shape is written as its
 * Windows-1252 character. Afterwards the brush colour is restored and the brush style is set to
 * solid, whatever it was before.
 */
#include "charting/drawmarker.h"

#include "platform/canvas.h"
#include "platform/win1252.h"

#include <array>
#include <initializer_list>
#include <span>

namespace {

// 7 x 7 glyphs, rows top to bottom; bit 6 is the column X - 3, bit 0 the column X + 3.
using Glyph = std::array<uint8_t, 7>;

// Returns a glyph only for kinds 1 to 6, 18 and 25; for any other kind the null result sends
// DrawMarker to DrawShape.
const Glyph* ScreenGlyph(uint8_t kind)
{
    static constexpr Glyph plus1 = {0x00, 0x00, 0x08, 0x1C, 0x08, 0x00, 0x00};
    static constexpr Glyph plus2 = {0x00, 0x08, 0x08, 0x3E, 0x08, 0x08, 0x00};
    static constexpr Glyph plus3 = {0x08, 0x08, 0x08, 0x7F, 0x08, 0x08, 0x08};
    static constexpr Glyph cross1 = {0x00, 0x00, 0x14, 0x08, 0x14, 0x00, 0x00};
    static constexpr Glyph cross2 = {0x00, 0x22, 0x14, 0x08, 0x14, 0x22, 0x00};
    static constexpr Glyph cross3 = {0x41, 0x22, 0x14, 0x08, 0x14, 0x22, 0x41};
    static constexpr Glyph checkerboard = {0x55, 0x2A, 0x55, 0x2A, 0x55, 0x2A, 0x55};
    static constexpr Glyph boldCross = {0x63, 0x77, 0x3E, 0x1C, 0x3E, 0x77, 0x63};
    switch (kind) {
    case 1: return &plus1;
    case 2: return &plus2;
    case 3: return &plus3;
    case 4: return &cross1;
    case 5: return &cross2;
    case 6: return &cross3;
    case 18: return &checkerboard;
    case 25: return &boldCross;
    default: return nullptr;
    }
}

void DrawGlyph(TCanvas& canvas, const Glyph& glyph, int x, int y)
{
    const TColor color = canvas.Pen().Color;
    // Row 0 is drawn at y - 3, and the mask 0x40 >> column reads bits from the left; e.g. column 3
    // tests 0x08, the pixel at x itself.
    for (int row = 0; row < 7; ++row)
        for (int column = 0; column < 7; ++column)
            if (glyph[size_t(row)] & (0x40 >> column))
                canvas.SetPixels(x - 3 + column, y + row - 3, color);
}

void Stroke(TCanvas& canvas, int x0, int y0, int x1, int y1)
{
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
}

void StrokePlus(TCanvas& canvas, int x, int y, int a)
{
    Stroke(canvas, x - a, y, x + a, y);
    Stroke(canvas, x, y - a, x, y + a);
}

void StrokeCross(TCanvas& canvas, int x, int y, int a)
{
    Stroke(canvas, x - a, y - a, x + a, y + a);
    Stroke(canvas, x - a, y + a, x + a, y - a);
}

// The printer's stand-ins for the screen glyphs.
void StrokeGlyph(TCanvas& canvas, uint8_t kind, int x, int y)
{
    // Plus arms reach kind + 1 pixels from the centre, and crosses reach kind - 2, so both span 2
    // to 4.
    if (kind >= 1 && kind <= 3) {
        StrokePlus(canvas, x, y, kind + 1);
    } else if (kind >= 4 && kind <= 6) {
        StrokeCross(canvas, x, y, kind - 2);
    } else if (kind == 18) {
        // One-pixel strokes where row + column is even; negative odd sums give -1, so they are
        // skipped just as positive odd ones are.
        for (int row = -3; row <= 3; ++row)
            for (int column = -3; column <= 3; ++column)
                if ((row + column) % 2 == 0)
                    Stroke(canvas, x + column, y + row, x + column + 1, y + row);
    } else if (kind == 25) {
        // Four diagonal strokes: the cross and the same cross one pixel to the right.
        StrokeCross(canvas, x, y, 3);
        StrokeCross(canvas, x + 1, y, 3);
    }
}

enum class Fill { Open, Filled };

void Shape(TCanvas& canvas, Fill fill, std::initializer_list<TPoint> corners)
{
    // The fill colour is already the pen colour, set by DrawMarker.
    canvas.Brush().Style = fill == Fill::Filled ? bsSolid : bsClear;
    canvas.Polygon(std::span<const TPoint>(corners.begin(), corners.size()));
}

void Box(TCanvas& canvas, Fill fill, bool round, int left, int top, int right, int bottom)
{
    canvas.Brush().Style = fill == Fill::Filled ? bsSolid : bsClear;
    if (round)
        canvas.Ellipse(left, top, right, bottom);
    else
        canvas.Rectangle(left, top, right, bottom);
}

void CharacterMarker(TCanvas& canvas, uint8_t kind, int x, int y)
{
    const QString text(Win1252ToChar(kind));
    const TColor savedFontColor = canvas.Font().Color;
    canvas.Font().Color = canvas.Pen().Color;
    canvas.Brush().Style = bsClear;
    // Halves round toward zero, as integer division does.
    canvas.TextOut(x - canvas.TextWidth(text) / 2, y - canvas.TextHeight(text) / 2, text);
    // The font colour is restored, but the brush stays clear until DrawMarker sets it back to
    // solid.
    canvas.Font().Color = savedFontColor;
}

void DrawShape(TCanvas& canvas, uint8_t kind, int x, int y)
{
    constexpr bool square = false, round = true;
    const Fill open = Fill::Open, filled = Fill::Filled;
    switch (kind) {
    // Kind 0 is a single pixel.
    case 0: canvas.SetPixels(x, y, canvas.Pen().Color); break;
    case 7: case 8: case 9: {
        const int a = kind - 6;
        // Rectangle leaves out its right and bottom edges, so the +1 makes the box cover x - a ..
        // x + a; e.g. kind 8 gives a 5 x 5 square.
        Box(canvas, filled, square, x - a, y - a, x + a + 1, y + a + 1);
        break;
    }
    case 10: case 11: case 12: {
        const int a = kind - 9;
        Box(canvas, open, square, x - a, y - a, x + a + 1, y + a + 1);
        break;
    }
    case 13: case 14: case 15: {
        const int a = kind - 12;
        // Diamonds whose corners lie a = 1 to 3 pixels from the centre.
        Shape(canvas, filled, {{x - a, y}, {x, y + a}, {x + a, y}, {x, y - a}});
        break;
    }
    case 16: Box(canvas, open, round, x - 2, y - 2, x + 3, y + 3); break;
    case 17: Box(canvas, open, round, x - 3, y - 3, x + 4, y + 4); break;
    case 19: Shape(canvas, open, {{x - 3, y}, {x, y + 3}, {x + 3, y}, {x, y - 3}}); break;
    case 20: case 21: {
        const int a = kind - 17;
        Stroke(canvas, x, y, x - a, y + a);
        Stroke(canvas, x, y, x + a, y + a);
        break;
    }
    case 22: case 23: {
        const int a = kind - 19;
        Stroke(canvas, x, y, x - a, y - a);
        Stroke(canvas, x, y, x + a, y - a);
        break;
    }
    case 24: Box(canvas, filled, round, x - 3, y - 3, x + 4, y + 4); break;
    case 26: Box(canvas, filled, round, x - 2, y - 2, x + 3, y + 3); break;
    // Kinds 27 and 28 have bounds one smaller on the right and bottom than kinds 16 and 26.
    case 27: Box(canvas, open, round, x - 2, y - 2, x + 2, y + 2); break;
    case 28: Box(canvas, filled, round, x - 2, y - 2, x + 2, y + 2); break;
    case 29: case 30: case 31: case 32: {
        // Odd kinds use 2 and even kinds 3; 29 and 30 are filled, while 31 and 32 are open, with
        // the apex at y + a.
        const int a = kind % 2 == 1 ? 2 : 3;
        Shape(canvas, kind <= 30 ? filled : open, {{x - a, y}, {x, y + a}, {x + a, y}});
        break;
    }
    // 33/34 have their apex below the base and 35/36 above it; the even kind of each pair is
    // filled.
    case 33: case 34: Shape(canvas, kind == 34 ? filled : open, {{x - 4, y - 3}, {x, y + 4}, {x + 4, y - 3}}); break;
    case 35: case 36: Shape(canvas, kind == 36 ? filled : open, {{x - 4, y + 3}, {x, y - 4}, {x + 4, y + 3}}); break;
    case 37:
        Stroke(canvas, x - 3, y, x + 4, y);
        Stroke(canvas, x, y, x, y - 8);
        break;
    case 38:
        Stroke(canvas, x - 3, y - 2, x + 4, y - 2);
        Stroke(canvas, x - 3, y + 2, x + 4, y + 2);
        Stroke(canvas, x, y - 2, x, y + 2);
        break;
    case 39:
        Box(canvas, open, round, x - 3, y - 3, x + 4, y + 4);
        Stroke(canvas, x - 3, y, x + 4, y);
        Stroke(canvas, x, y - 3, x, y + 4);
        break;
    // 40 to 43 point left and 44 to 47 point right; the odd kind of each pair is filled.
    case 40: case 41: Shape(canvas, kind == 41 ? filled : open, {{x + 3, y - 2}, {x - 2, y}, {x + 3, y + 2}}); break;
    case 42: case 43: Shape(canvas, kind == 43 ? filled : open, {{x + 4, y - 3}, {x - 3, y}, {x + 4, y + 3}}); break;
    case 44: case 45: Shape(canvas, kind == 45 ? filled : open, {{x - 3, y - 2}, {x + 2, y}, {x - 3, y + 2}}); break;
    case 46: case 47: Shape(canvas, kind == 47 ? filled : open, {{x - 4, y - 3}, {x + 3, y}, {x - 4, y + 3}}); break;
    default: CharacterMarker(canvas, kind, x, y); break;
    }
}

} // namespace

void DrawMarker(TCanvas& Canvas, uint8_t Kind, int X, int Y)
{
    const TColor savedBrushColor = Canvas.Brush().Color;
    Canvas.Brush().Color = Canvas.Pen().Color;
    if (const Glyph* glyph = ScreenGlyph(Kind)) {
        // On a printer canvas the glyph kinds are drawn with the strokes of StrokeGlyph instead of
        // single pixels.
        if (Canvas.IsPrinter())
            StrokeGlyph(Canvas, Kind, X, Y);
        else
            DrawGlyph(Canvas, *glyph, X, Y);
    } else {
        DrawShape(Canvas, Kind, X, Y);
    }
    Canvas.Brush().Color = savedBrushColor;
    Canvas.Brush().Style = bsSolid;
}
