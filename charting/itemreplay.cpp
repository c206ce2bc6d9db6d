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

bool TItemReplay::WorthBands(const TDisplayList& items)
{
    constexpr int ManyBoxesAndLines = 256;
    int boxesAndLines = 0;
    for (const TGraphItem& item : items) {
        if (item.ItemKind == TGraphItem::Rectangle || item.ItemKind == TGraphItem::Line)
            ++boxesAndLines;
        else if (item.ItemKind == TGraphItem::Ellipse && item.LineWidth <= 1 && item.PenStyle != psSolid
                 && item.PenStyle != psClear && item.PenStyle != psInsideFrame)
            return false;
    }
    return boxesAndLines >= ManyBoxesAndLines;
}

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
            position = ToCanvas(item.Layer, item.X1, item.Y1, origin);
            canvas.MoveTo(position.X, position.Y);
            break;
        case TGraphItem::DrawTo: {
            const TPoint p = ToCanvas(item.Layer, item.X1, item.Y1, origin);
            if (item.Color != currentColor || item.PenStyle != currentStyle) {
                position = polyline.Flush(position);
                usePen(item.Color, item.PenStyle);
            }
            polyline.Add(p, position);
            position = p;
            // The rest of a run with the same pen on the same layer, in a loop of
            // its own: the layer's mapping is taken once, and an item of the same
            // class is shown as this one is.
            const TLayerTransforms::TMapping mapping = transforms_.Mapping(item.Layer);
            const int layer = item.Layer;
            const uint8_t itemClass = item.ItemClass;
            while (at + 1 != end && at[1].ItemKind == TGraphItem::DrawTo && at[1].Layer == layer
                   && at[1].Color == currentColor && at[1].PenStyle == currentStyle
                   && at[1].LineWidth == currentWidth && (at[1].ItemClass == itemClass || Shown(at[1]))) {
                ++at;
                const TPoint next = Shifted(Clamped(mapping(at->X1, at->Y1)), origin);
                polyline.Extend(next);
                position = next;
            }
            break;
        }
        case TGraphItem::Line: {
            position = polyline.Flush(position);
            usePen(item.Color, item.PenStyle);
            const TPoint from = ToCanvas(item.Layer, item.X1, item.Y1, origin);
            const TPoint to = ToCanvas(item.Layer, item.X2, item.Y2, origin);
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
            const TPoint a = ellipse ? ToCanvas(item.Layer, item.X1 - item.X2, item.Y1 + item.Y2, origin)
                                     : ToCanvas(item.Layer, item.X1, item.Y1, origin);
            const TPoint b = ellipse ? ToCanvas(item.Layer, item.X1 + item.X2, item.Y1 - item.Y2, origin)
                                     : ToCanvas(item.Layer, item.X2, item.Y2, origin);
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
