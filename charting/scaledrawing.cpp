/*
 * Draws a scale that is already laid out: first its message (if any), then each tick with its
 * labels, then its caption. That order leaves the caption on top. Tick lengths and label distances
 * are classic pixel counts converted with canvas.Scale().Px. Each tick's position comes from
 * ValueToPixel on the drawing's mapping, shifted by OffsetX or OffsetY. All drawing uses the
 * canvas's current pen and font.
 */
#include "charting/scaledrawing.h"

#include "platform/canvas.h"

#include <algorithm>

namespace {

constexpr int HorizontalMajorTick = 7;
constexpr int VerticalMajorTick = 6;
constexpr int ShortTick = 4;
constexpr int LabelDistance = 7;       // horizontal scales: label edge from the base line
constexpr int VerticalLabelDistance = 8;

// +1 when ticks of this scale type grow towards larger coordinates.
int Inward(DIdivaType type)
{
    // For sctXT and sctYL, ticks and labels go toward larger coordinates; for the others they go
    // toward smaller ones.
    return type == sctXT || type == sctYL ? 1 : -1;
}

void DrawHorizontalLabel(TCanvas& canvas, const TScaleDrawing& d, const QString& text, int x, int base, int line)
{
    const TPixelScale& scale = canvas.Scale();
    const int width = canvas.TextWidth(text), height = canvas.TextHeight(text);
    const int half = width / 2, edge = scale.Px(2), distance = scale.Px(LabelDistance);
    const int right = d.OffsetX + d.Geometry.Width;
    // The label is centred on the tick but starts no nearer than `edge` to the scale's left end.
    // Example: OffsetX 0, edge 2, x 10, half 20 gives min(8, 20) = 8, so left is 2.
    int left = x - std::min(x - edge - d.OffsetX, half);
    // A label that would pass the right end is moved to end `edge` before it. This check is
    // applied last, so it wins over the left limit.
    if (x + half >= right - edge)
        left = right - 2 * half - edge;
    // The value of `line` stacks the date line one text height beyond the main label, below the
    // base line for sctXT and above it otherwise.
    const int top = d.Geometry.ScaleType == sctXT ? base + distance + line * height
                                                  : base - height - distance - line * height;
    canvas.TextOut(left, top, text);
}

void DrawVerticalLabel(TCanvas& canvas, const TScaleDrawing& d, const QString& text, int base, int top)
{
    const int distance = canvas.Scale().Px(VerticalLabelDistance);
    const int left = d.Geometry.ScaleType == sctYL ? base + distance : base - distance - canvas.TextWidth(text);
    canvas.TextOut(left, top, text);
}

void DrawTick(TCanvas& canvas, const TAxisStyle& style, const TScaleDrawing& d, const TScaleTick& tick, int base)
{
    const bool horizontal = d.Geometry.IsHorizontal();
    const int along = ValueToPixel(d.Mapping, tick.Value, style.Logarithmic, style.RangeLow, style.RangeHigh,
                                   d.Geometry.Width)
        + (horizontal ? d.OffsetX : d.OffsetY);
    // Major ticks differ by orientation, and short ticks are the same on both.
    const int length = canvas.Scale().Px(tick.Major ? (horizontal ? HorizontalMajorTick : VerticalMajorTick) : ShortTick);
    const int end = base + Inward(d.Geometry.ScaleType) * length;
    const int x = horizontal ? along : base, y = horizontal ? base : along;
    canvas.MoveTo(x, y);
    canvas.LineTo(horizontal ? x : end, horizontal ? end : y);
    // The callback receives the tick's point on the base line, after the tick line has been drawn.
    if (d.TickDrawn)
        d.TickDrawn(canvas, tick.Value, x, y);
    if (!tick.Labelled)
        return;
    if (horizontal) {
        DrawHorizontalLabel(canvas, d, tick.Label, x, base, 0);
        if (!tick.DateLine.isEmpty())
            DrawHorizontalLabel(canvas, d, tick.DateLine, x, base, 1);
    } else {
        // Vertical labels are centred on the tick using the height of "0". With height 14, the
        // label's top is y − 7 and the date line's top is y − 21, one line above it.
        const int height = canvas.TextHeight(QStringLiteral("0"));
        DrawVerticalLabel(canvas, d, tick.Label, base, y - height / 2);
        if (!tick.DateLine.isEmpty())
            DrawVerticalLabel(canvas, d, tick.DateLine, base, y - 3 * (height / 2));
    }
}

void DrawMessage(TCanvas& canvas, const TScaleDrawing& d, const QStringList& lines, int base)
{
    const TScaleGeometry& g = d.Geometry;
    if (g.IsHorizontal()) {
        // A horizontal scale shows only the first line of the message. DrawScale calls this only
        // when the list is non-empty.
        const QString& text = lines.first();
        const int middle = d.OffsetX + g.MarginLeft + (g.Width - g.MarginLeft - g.MarginRight) / 2;
        canvas.TextOut(middle - canvas.TextWidth(text) / 2, base + canvas.Scale().Px(LabelDistance), text);
        return;
    }
    const int middle = d.OffsetY + g.MarginTop + (g.Height - g.MarginTop - g.MarginBottom) / 2;
    const int height = canvas.TextHeight(lines.first()), gap = canvas.Scale().Px(2);
    for (int i = 0; i < lines.size(); ++i) {
        const int left = g.ScaleType == sctYL ? base + gap : base - gap - canvas.TextWidth(lines[i]);
        // Line i has its top at middle + (i − 1)·height, so the second line begins at the middle
        // of the span.
        canvas.TextOut(left, middle + (i - 1) * height, lines[i]);
    }
}

void DrawCaption(TCanvas& canvas, const TAxisStyle& style, const TScaleDrawing& d, int base)
{
    if (style.Caption.isEmpty())
        return;
    const TScaleGeometry& g = d.Geometry;
    // CaptionPosX and CaptionPosY are classic offsets from the anchor point, converted to device
    // pixels.
    int x = canvas.Scale().Px(style.CaptionPosX), y = canvas.Scale().Px(style.CaptionPosY);
    if (g.IsHorizontal()) {
        y += base;
        x += d.OffsetX;
        switch (style.CaptionAnchor) {
        case uaSclTopLft: x += g.MarginLeft; break;
        case uaSclCenter: x += g.MarginLeft + (g.Width - g.MarginLeft - g.MarginRight) / 2; break;
        // The default branch covers uaSclBotRgt, and any other value, as the end margin.
        default: x += g.Width - g.MarginRight; break;
        }
    } else {
        x += base;
        y += d.OffsetY;
        switch (style.CaptionAnchor) {
        case uaSclTopLft: y += g.MarginTop; break;
        case uaSclCenter: y += g.MarginTop + (g.Height - g.MarginTop - g.MarginBottom) / 2; break;
        default: y += g.Height - g.MarginBottom; break;
        }
    }
    canvas.TextOut(AlignedLeft(x, canvas.TextWidth(style.Caption), style.CaptionAlignment), y, style.Caption);
}

} // namespace

void DrawScale(TCanvas& canvas, const TAxisStyle& style, const TScaleLayout& layout, const TScaleDrawing& drawing,
               int base)
{
    if (!layout.Message.isEmpty())
        DrawMessage(canvas, drawing, layout.Message, base);
    for (const TScaleTick& tick : layout.Ticks)
        DrawTick(canvas, style, drawing, tick, base);
    DrawCaption(canvas, style, drawing, base);
}
