/*
 * Paints the chart pane's backdrop and grid. BackgroundStep fills the canvas with the chart colour
 * inside a frame-coloured outline. It then draws the cached background image in a simple,
 * stretched or tiled mode, or falls back to PlainBackground, which adds an optional coloured box
 * placed in layer 1 world coordinates. PlainBackground and DrawGrid take a band offset, so a
 * canvas holding only some rows of the data area gets the same pixels as a full paint. Device
 * points are shifted by the scaled left and top margins to become canvas coordinates.
 */
#include "charting/bakgndimg.h"
#include "charting/graphpane.h"
#include "charting/gridpositions.h"
#include "charting/pixelclamp.h"
#include "platform/imagefile.h"

#include <algorithm>

void TCustomGraphPane::BackgroundStep(TCanvas& canvas)
{
    const int w = canvas.Width(), h = canvas.Height();
    canvas.Pen() = TPen{chartFrameColor_, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{chartColor_, bsSolid};
    if (!PlainBackground()) {
        // Decoded once per file, not on every paint.
        const QImage& image = backgroundCache_->Load(background_->Name());
        // A file that fails to load gets a plain filled frame. Clearing the name makes
        // PlainBackground() true from then on, so the load is not retried on each paint.
        if (image.isNull()) {
            canvas.Rectangle(0, 0, w, h);
            background_->ClearName();
            return;
        }
        // An image pixel is a pixel of the layout: at a scale it is enlarged.
        const TPixelScale& scale = PixelScale();
        // At scale one the image is drawn pixel for pixel. Otherwise its layout rectangle is
        // converted to device pixels and the image is stretched into it.
        auto drawAt = [&](int x, int y) {
            if (scale.IsOne())
                canvas.Draw(x, y, image);
            else
                canvas.StretchDraw(scale.Px(TRect{x, y, x + image.width(), y + image.height()}), image);
        };
        const QSize area = DataAreaSize();
        switch (background_->FillMode()) {
        case bfSimple:
            canvas.Rectangle(0, 0, w, h);
            drawAt(0, 0);
            break;
        // Stretch mode ignores the pixel scale and fits the image to the whole canvas.
        case bfStretch: canvas.StretchDraw({0, 0, w, h}, image); break;
        case bfTile:
            // Row and column counts are rounded-up divisions over the data area. Area width 250
            // and image width 100 give (249)/100+1 = 3 columns, so the last tile runs past the
            // area.
            for (int row = 0; row < (area.height() - 1) / image.height() + 1; ++row)
                for (int column = 0; column < (area.width() - 1) / image.width() + 1; ++column)
                    drawAt(column * image.width(), row * image.height());
            break;
        }
        return;
    }
    // Without an image, the canvas is drawn as the whole area, band 0 with height h.
    PlainBackground(canvas, 0, h);
}

bool TCustomGraphPane::PlainBackground() const
{
    return background_->Name().isEmpty();
}

// The background without an image, into a canvas whose row 0 is row `bandTop`
// of a data area `height` rows high: boxes clipped to the rows the canvas
// shows, the same pixels there as when the whole area is drawn at once.
void TCustomGraphPane::PlainBackground(TCanvas& canvas, int bandTop, int height)
{
    // bandTop 100 and height 300 give t = -100 and h = 200. The frame then starts above the canvas
    // and ends at the area's bottom, and the canvas clips it.
    const int w = canvas.Width(), t = -bandTop, h = height - bandTop;
    canvas.Pen() = TPen{chartFrameColor_, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{chartColor_, bsSolid};
    canvas.Rectangle(0, t, w, h);
    const TBGAreaMode mode = background_->AreaMode();
    if (mode == bamNone)
        return;
    // Layer 1 maps the box corners. Subtracting the scaled margins makes them relative to the data
    // area, and adding t moves them into the band.
    const TPoint topLeft = Clamped(WorldToDevice(1, background_->AreaLeft(), background_->AreaTop()));
    const TPoint bottomRight = Clamped(WorldToDevice(1, background_->AreaRight(), background_->AreaBottom()));
    const int left = topLeft.X - Px(marginLeft_), top = topLeft.Y - Px(marginTop_) + t;
    const int right = bottomRight.X - Px(marginLeft_), bottom = bottomRight.Y - Px(marginTop_) + t;
    // Pen and brush share the area colour, so the box has no frame-coloured outline.
    canvas.Pen().Color = background_->AreaColor();
    canvas.Brush().Color = background_->AreaColor();
    switch (mode) {
    case bamLeft: canvas.Rectangle(0, t, left, h); break;
    case bamRight: canvas.Rectangle(right, t, w, h); break;
    case bamTop: canvas.Rectangle(0, t, w, top); break;
    case bamBottom: canvas.Rectangle(0, bottom, w, h); break;
    case bamVStripe: canvas.Rectangle(left, t, right, h); break;
    case bamHStripe: canvas.Rectangle(0, top, w, bottom); break;
    case bamRect: canvas.Rectangle(left, top, right, bottom); break;
    default: break;
    }
}

void TCustomGraphPane::DrawGrid(TCanvas& canvas, int bandTop)
{
    // A DataLayer outside 1..LayerCount selects the nearest valid layer.
    const int layer = std::clamp(DataLayer, 1, LayerCount);
    const DIdivaProps* xScale = ScaleX(layer);
    const DIdivaProps* yScale = ScaleY(layer);
    const std::vector<double> xs = GridPositions(xScale->RangeLow(), xScale->RangeHigh(), xScale->Logarithmic(),
                                                 gridDx_, RulerX(layer)->TickList());
    const std::vector<double> ys = GridPositions(yScale->RangeLow(), yScale->RangeHigh(), yScale->Logarithmic(),
                                                 gridDy_, RulerY(layer)->TickList());
    const bool dotted = gridStyle_ == gsHorizDotLines || gridStyle_ == gsVertDotLines || gridStyle_ == gsDotLines;
    canvas.Pen() = TPen{gridColor_, 1, dotted ? psDot : psSolid, pmCopy};
    canvas.Brush().Style = bsClear;
    // Ranges may run high to low. Taking min and max makes every line span the full range either
    // way.
    const double xLow = std::min(xScale->RangeLow(), xScale->RangeHigh());
    const double xHigh = std::max(xScale->RangeLow(), xScale->RangeHigh());
    const double yLow = std::min(yScale->RangeLow(), yScale->RangeHigh());
    const double yHigh = std::max(yScale->RangeLow(), yScale->RangeHigh());
    // bandTop is folded into the vertical origin so the grid lines up with PlainBackground's band.
    const int originX = Px(marginLeft_), originY = Px(marginTop_) + bandTop;
    auto line = [&](double x0, double y0, double x1, double y1) {
        const TPoint from = Clamped(WorldToDevice(layer, x0, y0)), to = Clamped(WorldToDevice(layer, x1, y1));
        canvas.MoveTo(from.X - originX, from.Y - originY);
        canvas.LineTo(to.X - originX, to.Y - originY);
    };
    if (gridStyle_ == gsPoints) {
        // The break leaves only the inner loop. The count keeps rising, so each later x stops at
        // its first point.
        int points = 0; // at most 1000 points in all
        for (double x : xs)
            for (double y : ys) {
                if (++points > 1000)
                    break;
                const TPoint p = Clamped(WorldToDevice(layer, x, y));
                canvas.SetDot(p.X - originX, p.Y - originY, gridColor_);
            }
    }
    if (gridStyle_ == gsVertLines || gridStyle_ == gsVertDotLines || gridStyle_ == gsLines || gridStyle_ == gsDotLines)
        for (double x : xs)
            line(x, yLow, x, yHigh);
    if (gridStyle_ == gsHorizLines || gridStyle_ == gsHorizDotLines || gridStyle_ == gsLines || gridStyle_ == gsDotLines)
        for (double y : ys)
            line(xLow, y, xHigh, y);
    // Resetting to solid keeps a dotted grid style from carrying into later drawing on this
    // canvas.
    canvas.Pen().Style = psSolid;
}
