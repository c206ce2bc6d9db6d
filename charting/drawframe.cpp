#include "charting/drawframe.h"

#include "platform/canvas.h"

#include <array>

namespace {

// One style's colours in the order the rings are drawn, which is also the
// order in which they win where they meet.
using RingColors = std::array<TColor, 4>;

void Stroke(TCanvas& canvas, TColor color, int x0, int y0, int x1, int y1)
{
    canvas.Pen().Color = color;
    canvas.MoveTo(x0, y0);
    canvas.LineTo(x1, y1);
}

// Line ends are exclusive, so every stroke runs one pixel past its last pixel.
// A pixel is the canvas's dot d: at a scale the corners are where the corner
// pixels begin, and the inner ring lies one dot inside.
void DrawRings(TCanvas& canvas, const RingColors& colors, int left, int top, int right, int bottom)
{
    const int d = canvas.Scale().Dot();
    Stroke(canvas, colors[0], left, bottom, left, top);
    Stroke(canvas, colors[0], left, top, right + d, top);
    Stroke(canvas, colors[1], right, top + d, right, bottom);
    Stroke(canvas, colors[1], right, bottom, left - d, bottom);
    Stroke(canvas, colors[2], left + d, bottom - d, left + d, top + d);
    Stroke(canvas, colors[2], left + d, top + d, right, top + d);
    Stroke(canvas, colors[3], right - d, top + 2 * d, right - d, bottom - d);
    Stroke(canvas, colors[3], right - d, bottom - d, left, bottom - d);
}

} // namespace

void DrawFrame(TCanvas& Canvas, TFrameStyle Style, int Left, int Top, int Right, int Bottom,
               TColor Highlight, TColor Face, TColor Shadow, TColor Dark, TColor Outline)
{
    if (Style == fsNone || Style > fsEngraved)
        return;
    const TPen savedPen = Canvas.Pen();
    const TPoint savedPosition = Canvas.PenPos();
    Canvas.Pen() = TPen{};
    switch (Style) {
    case fsSimple:
        Canvas.Pen().Color = Outline;
        Canvas.OutlineBox(Left, Top, Right, Bottom);
        break;
    case fsLowered: DrawRings(Canvas, {Shadow, Highlight, Dark, Face}, Left, Top, Right, Bottom); break;
    case fsRaised: DrawRings(Canvas, {Highlight, Dark, Face, Shadow}, Left, Top, Right, Bottom); break;
    case fsEmbossed: DrawRings(Canvas, {Highlight, Shadow, Shadow, Highlight}, Left, Top, Right, Bottom); break;
    case fsEngraved: DrawRings(Canvas, {Shadow, Highlight, Highlight, Shadow}, Left, Top, Right, Bottom); break;
    default: break;
    }
    Canvas.Pen() = savedPen;
    Canvas.SetPenPos(savedPosition);
}
