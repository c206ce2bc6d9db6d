#include "charting/axisruler.h"
#include "charting/bakgndimg.h"
#include "charting/graphpane.h"
#include "charting/gridpositions.h"
#include "charting/polylinebuffer.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

// Item and area pixels are clamped before they reach the drawing primitives.
constexpr int PixelLimit = 30000;

TPoint Clamped(TPoint p)
{
    return {std::clamp(p.X, -PixelLimit, PixelLimit), std::clamp(p.Y, -PixelLimit, PixelLimit)};
}

void Outline(TCanvas& canvas, int left, int top, int right, int bottom)
{
    canvas.MoveTo(left, top);
    canvas.LineTo(right, top);
    canvas.LineTo(right, bottom);
    canvas.LineTo(left, bottom);
    canvas.LineTo(left, top);
}

} // namespace

void TCustomGraphPane::Paint()
{
    if (isHidden() || loading_ || suppressed_)
        return;
    FrameStep();
    BackgroundStep();
    DataStep();
    controlBitmap_.Canvas().Draw(marginLeft_, marginTop_, dataBitmap_);
    CrossHairStep();
    ++paintCount_;
    update();
}

void TCustomGraphPane::FrameStep()
{
    const int w = width(), h = height();
    controlBitmap_.SetSize(w, h);
    TCanvas& canvas = controlBitmap_.Canvas();
    canvas.Pen() = TPen{windColor_, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{windColor_, bsSolid};
    // The whole control in WindColor; the data area is left out, since the
    // data-area bitmap is copied over it later in every paint.
    const int left = marginLeft_, top = marginTop_, right = DataRight() + 1, bottom = DataBottom() + 1;
    canvas.FillRect({0, 0, w, top});
    canvas.FillRect({0, bottom, w, h});
    canvas.FillRect({0, top, left, bottom});
    canvas.FillRect({right, top, w, bottom});
    if (shadowWidth_ > 0)
        DrawShadow(canvas);
    DrawCaption(canvas);
    CalcScaleFactors();
    for (TAxisRuler* ruler : rulersX_)
        ruler->PaintNow();
    for (TAxisRuler* ruler : rulersY_)
        ruler->PaintNow();
    if (OnScalesRendered)
        OnScalesRendered(this, canvas, 0, 0);
}

void TCustomGraphPane::DrawShadow(TCanvas& canvas)
{
    const int w = width(), h = height(), sw = shadowWidth_;
    canvas.Brush() = TBrush{shadowBakColor_, bsSolid};
    canvas.FillRect({w - sw, 0, w, sw});
    canvas.FillRect({0, h - sw, sw, h});
    canvas.Brush().Color = shadowColor_;
    const bool flying = shadowStyle_ == ssFlying;
    canvas.Pen().Color = flying ? shadowColor_ : clBlack;
    const int e = flying ? sw - 1 : 0;
    const TPoint bottomBand[] = {{e, h - sw}, {sw - 1, h - 1}, {w - 1, h - 1}, {w - sw, h - sw}};
    const TPoint rightBand[] = {{w - sw, h - sw}, {w - 1, h - 1}, {w - 1, sw - 1}, {w - sw, e}};
    canvas.Polygon(bottomBand);
    canvas.Polygon(rightBand);
    canvas.Pen().Color = clBlack;
    Outline(canvas, 0, 0, w - sw, h - sw);
}

void TCustomGraphPane::DrawCaption(TCanvas& canvas)
{
    if (caption_.isEmpty())
        return;
    const int w = width(), h = height();
    const int ml = marginLeft_, mr = marginRight_, mt = marginTop_, mb = marginBottom_, sw = shadowWidth_;
    int x = 0, y = 0;
    switch (captionAnchorHoriz_) {
    case cahControlLeft: x = 0; break;
    case cahChartLeft: x = ml; break;
    case cahChartCenter: x = ml + (w - ml - mr - sw) / 2; break;
    case cahChartRight: x = w - mr - sw; break;
    case cahControlRight: x = w; break;
    }
    switch (captionAnchorVert_) {
    case cavControlTop: y = 0; break;
    case cavChartTop: y = mt; break;
    case cavChartCenter: y = mt + (h - mt - mb - sw) / 2; break;
    case cavChartBottom: y = h - mb; break; // the shadow is not subtracted here
    case cavControlBottom: y = h; break;
    }
    x += captionPosX_;
    y += captionPosY_;
    canvas.Pen() = TPen{chartFrameColor_, 1, psSolid, pmCopy};
    canvas.Brush().Style = bsClear;
    canvas.Font() = font_;
    const int textWidth = canvas.TextWidth(caption_);
    if (captionAlignment_ == taRightJustify)
        x -= textWidth;
    else if (captionAlignment_ == taCenter)
        x -= textWidth / 2;
    canvas.TextOut(x, y, caption_);
}

void TCustomGraphPane::BackgroundStep()
{
    ResizeDataBitmap();
    TCanvas& canvas = dataBitmap_.Canvas();
    const int w = dataBitmap_.Width(), h = dataBitmap_.Height();
    canvas.Pen() = TPen{chartFrameColor_, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{chartColor_, bsSolid};
    if (!background_->Name().isEmpty()) {
        TBitmap image;
        if (!image.LoadFromFile(background_->Name())) {
            canvas.Rectangle(0, 0, w, h);
            background_->ClearName();
            return;
        }
        switch (background_->FillMode()) {
        case bfSimple:
            canvas.Rectangle(0, 0, w, h);
            canvas.Draw(0, 0, image);
            break;
        case bfStretch: canvas.StretchDraw({0, 0, w, h}, image.Image()); break;
        case bfTile:
            for (int row = 0; row < (h - 1) / image.Height() + 1; ++row)
                for (int column = 0; column < (w - 1) / image.Width() + 1; ++column)
                    canvas.Draw(column * image.Width(), row * image.Height(), image);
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

void TCustomGraphPane::DataStep()
{
    TCanvas& canvas = dataBitmap_.Canvas();
    if (OnBeforeRenderData) {
        const TColor pen = canvas.Pen().Color, brush = canvas.Brush().Color;
        OnBeforeRenderData(this, canvas, marginTop_, marginLeft_);
        canvas.Pen().Color = pen;
        canvas.Brush().Color = brush;
    }
    if (gridStyle_ != gsNone)
        DrawGrid(canvas);
    ReplayItems(canvas);
    DrawTextLabels(canvas);
    if (OnDataRendered)
        OnDataRendered(this, canvas, marginTop_, marginLeft_);
    canvas.Pen() = TPen{chartFrameColor_, 1, psSolid, pmCopy};
    Outline(canvas, 0, 0, dataBitmap_.Width() - 1, dataBitmap_.Height() - 1);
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

void TCustomGraphPane::ReplayItems(TCanvas& canvas)
{
    TColor currentColor = chartColor_;
    TPenStyle currentStyle = psSolid;
    int currentWidth = lineWidth_;
    canvas.Pen() = TPen{chartColor_, currentWidth, psSolid, pmCopy};
    canvas.Brush() = TBrush{chartColor_, bsSolid};
    TPoint position{0, 0};
    canvas.MoveTo(0, 0);
    TPolylineBuffer polyline(canvas);
    polyline.OnPolyline = OnPolylineDrawn;
    const TPoint origin{marginLeft_, marginTop_};
    auto toCanvas = [&](int layer, double x, double y) {
        const TPoint p = Clamped(WorldToPixel(layer, x, y));
        return TPoint{p.X - origin.X, p.Y - origin.Y};
    };
    auto usePen = [&](TColor color, TPenStyle style) {
        currentColor = canvas.Pen().Color = color;
        currentStyle = canvas.Pen().Style = style;
    };

    for (const TGraphItem& item : items_) {
        if (!ClassVisible(item.ItemClass) || !LayerVisible(item.Layer))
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
            break;
        }
        case TGraphItem::Line: {
            position = polyline.Flush(position);
            usePen(item.Color, item.PenStyle);
            const TPoint from = toCanvas(item.Layer, item.X1, item.Y1), to = toCanvas(item.Layer, item.X2, item.Y2);
            if (from == to) {
                canvas.SetPixels(from.X, from.Y, item.Color);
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
                canvas.SetPixels(a.X, a.Y, item.Color);
                break;
            }
            // Both corner pixels are covered: the larger x and y become exclusive ends.
            const int left = std::min(a.X, b.X), right = std::max(a.X, b.X) + 1;
            const int top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y) + 1;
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

void TCustomGraphPane::DrawTextLabels(TCanvas& canvas)
{
    for (int index = TextLabelCount; index >= 1; --index) {
        const TTextLabel& label = *TextLabel(index);
        if (label.Mode() == tlOff || !label.Visible() || !LayerVisible(label.Layer()))
            continue;
        DrawTextLabel(canvas, label);
    }
}

void TCustomGraphPane::DrawTextLabel(TCanvas& canvas, const TTextLabel& label)
{
    const TPoint world = WorldToPixel(label.Layer(), label.PosX(), label.PosY());
    const TTxtLblAttachMode attach = label.AttachToData();
    int px = attach == tlamXOnly || attach == tlamBoth ? world.X : RoundPixel(label.PosX());
    int py = attach == tlamYOnly || attach == tlamBoth ? world.Y : RoundPixel(label.PosY());
    px -= marginLeft_;
    py -= marginTop_;

    canvas.Font() = label.Font();
    canvas.Pen() = TPen{label.ColorBorder(), 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{label.ColorBkg(), label.Transparent() ? bsClear : bsSolid};
    const QStringList lines = label.Caption().split(QLatin1Char('\n'));
    const int n = int(lines.size());
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, canvas.TextWidth(line));
    if (w == 0)
        w = canvas.TextWidth(label.Caption());
    const int h = canvas.TextHeight(label.Caption());

    if (label.VerticalAlignment() == vaTop)
        py += h;
    else if (label.VerticalAlignment() == vaCenter)
        py += h / 2;
    if (label.Alignment() == taRightJustify)
        px -= w;
    else if (label.Alignment() == taCenter)
        px -= w / 2;

    const TRect box{px - 4, py - n * h - 2, px + w + 4, py + 2};
    auto fillBox = [&](TColor color, TRect rect) {
        canvas.Pen().Color = color;
        canvas.Brush() = TBrush{color, bsSolid};
        canvas.Rectangle(rect);
        canvas.Pen().Color = label.ColorBorder();
        canvas.Brush() = TBrush{label.ColorBkg(), label.Transparent() ? bsClear : bsSolid};
    };
    switch (label.Mode()) {
    case tlsimple:
    case tlUnderline:
        if (!label.Transparent())
            fillBox(label.ColorBkg(), box);
        if (label.Mode() == tlUnderline) {
            canvas.MoveTo(px, py);
            canvas.LineTo(px + w, py);
        }
        break;
    case tlBox: canvas.Rectangle(box); break;
    case tlShadow:
        fillBox(label.ColorShadow(), {box.Left + label.ShadowDx(), box.Top + label.ShadowDy(),
                                      box.Right + label.ShadowDx(), box.Bottom + label.ShadowDy()});
        canvas.Rectangle(box);
        break;
    default: break;
    }
    for (int k = 0; k < n; ++k) {
        const int own = canvas.TextWidth(lines[k]);
        const int shift = label.Alignment() == taRightJustify ? w - own : label.Alignment() == taCenter ? (w - own) / 2 : 0;
        canvas.TextOut(px + shift, py - h * (n - k), lines[k]);
    }
}

void TCustomGraphPane::CrossHairStep()
{
    if (std::none_of(crossHairs_.begin(), crossHairs_.end(), [](const TCrossHair* c) { return c->Mode() != chOff; }))
        return;
    TCanvas& canvas = controlBitmap_.Canvas();
    const TPen savedPen = canvas.Pen();
    const TBrush savedBrush = canvas.Brush();
    // The gaps of a dashed crosshair show the chart beneath.
    canvas.Brush().Style = bsClear;
    const int right = DataRight(), bottom = DataBottom();
    for (const TCrossHair* crossHair : crossHairs_) {
        if (crossHair->Mode() == chOff)
            continue;
        const TPoint c = WorldToPixel(crossHair->Layer(), crossHair->PosX(), crossHair->PosY());
        canvas.Pen() = TPen{crossHair->Color(), crossHair->LineWid(), crossHair->LineType(), pmCopy};
        const int k = crossHair->LineWid() / 2;
        // The bounds keep every crosshair pixel inside the data area, so that
        // copying the data area in again erases it.
        const TCrossHMode mode = crossHair->Mode();
        if ((mode == chHoriz || mode == chBoth) && marginTop_ + k < c.Y && c.Y < bottom - k) {
            canvas.MoveTo(marginLeft_ + k + 1, c.Y);
            canvas.LineTo(right - k, c.Y);
        }
        if ((mode == chVert || mode == chBoth) && marginLeft_ + k < c.X && c.X < right - k) {
            canvas.MoveTo(c.X, marginTop_ + k + 1);
            canvas.LineTo(c.X, bottom - k);
        }
    }
    canvas.Pen() = savedPen;
    canvas.Brush() = savedBrush;
}

void TCustomGraphPane::MoveCrossHairX(int Index, double X)
{
    if (Index < 1 || Index > CrossHairCount)
        return;
    TCrossHair& crossHair = *CrossHair(Index);
    // Moving a crosshair never replays the list: the position is stored without
    // the full repaint its notification would cause.
    const TNotifyEvent onChange = std::move(crossHair.OnChange);
    crossHair.SetPosX(X);
    crossHair.OnChange = onChange;
    if (crossHair.Mode() == chOff)
        return;
    controlBitmap_.Canvas().Draw(marginLeft_, marginTop_, dataBitmap_);
    CrossHairStep();
    update();
}
