#include "charting/itemreplay.h"

#include "charting/polylinebuffer.h"
#include "platform/canvas.h"

#include <QImage>
#include <algorithm>

void TItemReplay::Replay(TCanvas& canvas, const TDisplayList& items, int bandRows, const TBandDrawing& beforeBand) const
{
    const int rows = canvas.Height();
    if (bandRows <= 0 || rows <= bandRows || !canvas.Image()) {
        if (beforeBand)
            beforeBand(canvas, 0);
        ReplayAll(canvas, items, origin_, true);
        return;
    }
    const int bands = (rows + bandRows - 1) / bandRows, bandHeight = (rows + bands - 1) / bands;
    QImage& image = *canvas.Image();
    for (int top = 0; top < rows; top += bandHeight) {
        QImage band(image.scanLine(top), image.width(), std::min(bandHeight, rows - top), image.bytesPerLine(),
                    image.format());
        TCanvas bandCanvas(&band);
        bandCanvas.SetScale(canvas.Scale());
        if (beforeBand)
            beforeBand(bandCanvas, top);
        ReplayAll(bandCanvas, items, {origin_.X, origin_.Y + top}, top == 0);
    }
}

void TItemReplay::ReplayInside(TCanvas& canvas, const TDisplayList& items, int inset) const
{
    {
        const TCanvas::TPixelHold inside(canvas, inset);
        ReplayAll(canvas, items, {origin_.X + inset, origin_.Y + inset}, false);
    }
    // Where the pen stands on the whole canvas.
    canvas.SetPenPos({canvas.PenPos().X + inset, canvas.PenPos().Y + inset});
}

bool TItemReplay::WorthBands(const TDisplayList& items)
{
    constexpr int ManyBoxesAndLines = 256;
    int boxesAndLines = 0;
    for (const TGraphItem& item : items) {
        if (item.ItemKind == TGraphItem::Rectangle || item.ItemKind == TGraphItem::Line)
            ++boxesAndLines;
        else if (DashesFollowSight(item))
            return false;
    }
    return boxesAndLines >= ManyBoxesAndLines;
}

namespace {

// Whether two items differ in their points alone.
bool SameButThePoint(const TGraphItem& a, const TGraphItem& b)
{
    return a.Color == b.Color && a.FillColor == b.FillColor && a.LineWidth == b.LineWidth && a.Layer == b.Layer
        && a.PenStyle == b.PenStyle && a.ItemClass == b.ItemClass && a.ItemKind == b.ItemKind && a.NoFill == b.NoFill;
}

} // namespace

void TItemReplay::ReplayAll(TCanvas& canvas, const TDisplayList& items, TPoint origin, bool tell) const
{
    // Only the items draw on the canvas until the replay ends.
    const TCanvas::TPixelHold hold(canvas);
    TColor currentColor = StartColor;
    TPenStyle currentStyle = psSolid;
    int currentWidth = StartWidth;
    canvas.Pen() = TPen{StartColor, currentWidth, psSolid, pmCopy};
    canvas.Brush() = TBrush{StartColor, bsSolid};
    // The pen starts at the top-left corner of the whole canvas, wherever a band lies.
    TPoint position{origin_.X - origin.X, origin_.Y - origin.Y};
    canvas.MoveTo(position.X, position.Y);
    TPolylineBuffer polyline(canvas);
    if (tell)
        polyline.OnPolyline = OnPolylineDrawn;
    auto usePen = [&](TColor color, TPenStyle style) {
        currentColor = canvas.Pen().Color = color;
        currentStyle = canvas.Pen().Style = style;
    };
    // The mapping of the last item's layer, taken again only when the layer
    // changes: what it decides per axis is then decided once, not per point.
    // A hook told of a polyline may change the ranges: then each item takes it anew.
    const bool hooked = tell && OnPolylineDrawn;
    int mappedLayer = items.Count() > 0 ? items.begin()->Layer : 1;
    TLayerTransforms::TMapping mapping = transforms_.Mapping(mappedLayer);
    auto mapped = [&](double x, double y) {
        TPoint p;
        if (!mapping.FastClampedLess(x, y, ChartPixelLimit, origin, p))
            p = Shifted(Clamped(mapping(x, y)), origin);
        return p;
    };
    auto toCanvas = [&](int layer, double x, double y) {
        if (layer != mappedLayer || hooked) {
            mapping = transforms_.Mapping(layer);
            mappedLayer = layer;
        }
        return mapped(x, y);
    };

    const TGraphItem* const end = items.end();
    for (const TGraphItem* at = items.begin(); at != end; ++at) {
        const TGraphItem& item = *at;
        if (!Shown(item))
            continue;
        if (item.LineWidth != currentWidth) {
            position = polyline.Flush(position);
            currentWidth = canvas.Pen().Width = item.LineWidth;
        }
        switch (item.ItemKind) {
        case TGraphItem::MoveTo:
            position = polyline.Flush(position);
            position = toCanvas(item.Layer, item.X1, item.Y1);
            canvas.MoveTo(position.X, position.Y);
            break;
        case TGraphItem::DrawTo: {
            const TPoint p = toCanvas(item.Layer, item.X1, item.Y1);
            if (item.Color != currentColor || item.PenStyle != currentStyle) {
                position = polyline.Flush(position);
                usePen(item.Color, item.PenStyle);
            }
            polyline.Add(p, position);
            position = p;
            // The rest of a run in a loop of its own: the items that differ
            // from this one in nothing but their point (the same pen and brush,
            // layer and class, and so shown as this one is).
            polyline.ExtendWhile([&](TPoint& next) {
                if (at + 1 == end || !SameButThePoint(at[1], item))
                    return false;
                ++at;
                next = position = mapped(at->X1, at->Y1);
                return true;
            });
            break;
        }
        case TGraphItem::Line: {
            position = polyline.Flush(position);
            usePen(item.Color, item.PenStyle);
            const TPoint from = toCanvas(item.Layer, item.X1, item.Y1);
            const TPoint to = toCanvas(item.Layer, item.X2, item.Y2);
            if (from == to) {
                canvas.SetDot(from.X, from.Y, item.Color);
            } else {
                canvas.MoveTo(from.X, from.Y);
                canvas.LineTo(to.X, to.Y);
            }
            break;
        }
        case TGraphItem::Rectangle:
        case TGraphItem::Ellipse: {
            position = polyline.Flush(position);
            usePen(item.Color, item.PenStyle);
            canvas.Brush() = TBrush{item.FillColor, item.NoFill ? bsClear : bsSolid};
            const bool ellipse = item.ItemKind == TGraphItem::Ellipse;
            const TPoint a = ellipse ? toCanvas(item.Layer, item.X1 - item.X2, item.Y1 + item.Y2)
                                     : toCanvas(item.Layer, item.X1, item.Y1);
            const TPoint b = ellipse ? toCanvas(item.Layer, item.X1 + item.X2, item.Y1 - item.Y2)
                                     : toCanvas(item.Layer, item.X2, item.Y2);
            if (a == b) {
                canvas.SetDot(a.X, a.Y, item.Color);
                break;
            }
            // Both corner pixels are covered: the larger x and y become exclusive
            // ends, a pixel of the layout (the canvas's dot) further on.
            const int dot = canvas.Scale().Dot();
            const int left = std::min(a.X, b.X), right = std::max(a.X, b.X) + dot;
            const int top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y) + dot;
            if (ellipse)
                canvas.Ellipse(left, top, right, bottom);
            else
                canvas.Rectangle(left, top, right, bottom);
            break;
        }
        }
    }
    polyline.Flush(position);
    canvas.Pen().Width = 1;
}
