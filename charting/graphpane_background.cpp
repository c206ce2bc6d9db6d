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
    if (!background_->Name().isEmpty()) {
        // Decoded once per file, not on every paint.
        const QImage& image = backgroundCache_->Load(background_->Name());
        if (image.isNull()) {
            canvas.Rectangle(0, 0, w, h);
            background_->ClearName();
            return;
        }
        switch (background_->FillMode()) {
        case bfSimple:
            canvas.Rectangle(0, 0, w, h);
            canvas.Draw(0, 0, image);
            break;
        case bfStretch: canvas.StretchDraw({0, 0, w, h}, image); break;
        case bfTile:
            for (int row = 0; row < (h - 1) / image.height() + 1; ++row)
                for (int column = 0; column < (w - 1) / image.width() + 1; ++column)
                    canvas.Draw(column * image.width(), row * image.height(), image);
            break;
        }
        return;
    }
    canvas.Rectangle(0, 0, w, h);
    const TBGAreaMode mode = background_->AreaMode();
    if (mode == bamNone)
        return;
    const TPoint topLeft = Clamped(WorldToPixel(1, background_->AreaLeft(), background_->AreaTop()));
    const TPoint bottomRight = Clamped(WorldToPixel(1, background_->AreaRight(), background_->AreaBottom()));
    const int left = topLeft.X - marginLeft_, top = topLeft.Y - marginTop_;
    const int right = bottomRight.X - marginLeft_, bottom = bottomRight.Y - marginTop_;
    canvas.Pen().Color = background_->AreaColor();
    canvas.Brush().Color = background_->AreaColor();
    switch (mode) {
    case bamLeft: canvas.Rectangle(0, 0, left, h); break;
    case bamRight: canvas.Rectangle(right, 0, w, h); break;
    case bamTop: canvas.Rectangle(0, 0, w, top); break;
    case bamBottom: canvas.Rectangle(0, bottom, w, h); break;
    case bamVStripe: canvas.Rectangle(left, 0, right, h); break;
    case bamHStripe: canvas.Rectangle(0, top, w, bottom); break;
    case bamRect: canvas.Rectangle(left, top, right, bottom); break;
    default: break;
    }
}

void TCustomGraphPane::DrawGrid(TCanvas& canvas)
{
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
    const double xLow = std::min(xScale->RangeLow(), xScale->RangeHigh());
    const double xHigh = std::max(xScale->RangeLow(), xScale->RangeHigh());
    const double yLow = std::min(yScale->RangeLow(), yScale->RangeHigh());
    const double yHigh = std::max(yScale->RangeLow(), yScale->RangeHigh());
    auto line = [&](double x0, double y0, double x1, double y1) {
        const TPoint from = Clamped(WorldToPixel(layer, x0, y0)), to = Clamped(WorldToPixel(layer, x1, y1));
        canvas.MoveTo(from.X - marginLeft_, from.Y - marginTop_);
        canvas.LineTo(to.X - marginLeft_, to.Y - marginTop_);
    };
    if (gridStyle_ == gsPoints) {
        int points = 0; // at most 1000 points in all
        for (double x : xs)
            for (double y : ys) {
                if (++points > 1000)
                    break;
                const TPoint p = Clamped(WorldToPixel(layer, x, y));
                canvas.SetPixels(p.X - marginLeft_, p.Y - marginTop_, gridColor_);
            }
    }
    if (gridStyle_ == gsVertLines || gridStyle_ == gsVertDotLines || gridStyle_ == gsLines || gridStyle_ == gsDotLines)
        for (double x : xs)
            line(x, yLow, x, yHigh);
    if (gridStyle_ == gsHorizLines || gridStyle_ == gsHorizDotLines || gridStyle_ == gsLines || gridStyle_ == gsDotLines)
        for (double y : ys)
            line(xLow, y, xHigh, y);
    canvas.Pen().Style = psSolid;
}
