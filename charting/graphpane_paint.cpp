#include "charting/axisruler.h"
#include "charting/graphpane.h"
#include "charting/itemreplay.h"

#include <algorithm>
#include <cmath>

void TCustomGraphPane::Paint()
{
    if (!MayPaint()) {
        paintPending_ = paintHolds_ > 0;
        return;
    }
    if (FrameNeedsDrawing()) {
        FrameStep();
        frameStale_ = false;
        frameRulerRevisions_ = RulerRevisions();
    } else {
        CalcScaleFactors();
    }
    const bool direct = AttachDataView();
    if (!direct)
        ResizeDataBitmap();
    TCanvas& canvas = direct ? dataViewCanvas_ : dataBitmap_.Canvas();
    DataStep(canvas);
    backgroundPending_ = false;
    if (!direct)
        controlBitmap_.Canvas().Draw(Px(marginLeft_), Px(marginTop_), dataBitmap_);
    dataBitmapCurrent_ = !direct;
    underlay_.clear();
    CrossHairStep();
    crossHairsPending_ = false;
    pictureScaleStale_ = false;
    // A zoom window being dragged stays over the new picture.
    if (drag_.Window)
        DrawZoomWindow();
    ++paintCount_;
    update();
}

// Points the data-area canvas at the data area of the control bitmap; false
// when the data area does not lie wholly inside the control, or a drawing
// handler is set: a handler may keep a copy of its canvas's image, and a copy
// of a view would go on showing the control's pixels as they change.
bool TCustomGraphPane::AttachDataView()
{
    const TRect area = DeviceDataArea();
    const bool inside = area.Left >= 0 && area.Top >= 0 && area.Width() > 0 && area.Height() > 0
        && area.Right <= controlBitmap_.Width() && area.Bottom <= controlBitmap_.Height();
    const bool direct = inside && !OnBeforeRenderData && !OnDataRendered;
    dataView_ = direct ? controlBitmap_.AreaView(area.Left, area.Top, area.Width(), area.Height()) : QImage();
    return direct;
}

// Makes the data-area bitmap hold the data area's picture.
void TCustomGraphPane::SyncDataBitmap()
{
    ResizeDataBitmap();
    if (backgroundPending_) {
        BackgroundStep(dataBitmap_.Canvas());
        backgroundPending_ = false;
        dataBitmapCurrent_ = true;
        return;
    }
    if (dataBitmapCurrent_)
        return;
    // The control's data area is the picture with the crosshairs and at most a
    // zoom window over it: the window is taken off while copying, and the
    // pixels under the crosshairs are put back into the copy.
    if (drag_.Window)
        DrawZoomWindow();
    const TPoint origin{-Px(marginLeft_), -Px(marginTop_)};
    dataBitmap_.Canvas().Draw(origin.X, origin.Y, controlBitmap_.Image());
    if (drag_.Window)
        DrawZoomWindow();
    RestoreUnderlay(*dataBitmap_.Canvas().Image(), origin);
    dataBitmapCurrent_ = true;
}

// Keeps the pixels of the control's picture within `rect` before a crosshair is drawn there.
void TCustomGraphPane::KeepUnderlay(TRect rect)
{
    const QImage& image = controlBitmap_.Image();
    rect = {std::max(rect.Left, 0), std::max(rect.Top, 0), std::min(rect.Right, image.width()),
            std::min(rect.Bottom, image.height())};
    if (rect.Left >= rect.Right || rect.Top >= rect.Bottom)
        return;
    TUnderlay& kept = underlay_.emplace_back();
    kept.Rect = rect;
    kept.Pixels.reserve(size_t(rect.Width()) * size_t(rect.Height()));
    for (int y = rect.Top; y < rect.Bottom; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        kept.Pixels.insert(kept.Pixels.end(), row + rect.Left, row + rect.Right);
    }
}

// Puts the kept pixels back, the last kept first, into `image`, whose pixel
// (0, 0) lies at `origin` in the control's picture.
void TCustomGraphPane::RestoreUnderlay(QImage& image, TPoint origin)
{
    for (auto kept = underlay_.rbegin(); kept != underlay_.rend(); ++kept) {
        const TRect& r = kept->Rect;
        const int left = std::max(r.Left + origin.X, 0), right = std::min(r.Right + origin.X, image.width());
        for (int y = std::max(r.Top + origin.Y, 0); y < std::min(r.Bottom + origin.Y, image.height()) && left < right;
             ++y) {
            const uint32_t* from = kept->Pixels.data() + size_t(y - origin.Y - r.Top) * size_t(r.Width())
                + (left - origin.X - r.Left);
            std::copy(from, from + (right - left), reinterpret_cast<uint32_t*>(image.scanLine(y)) + left);
        }
    }
}

QImage TCustomGraphPane::DataAreaPicture()
{
    SyncDataBitmap();
    return dataBitmap_.Image().copy();
}

uint64_t TCustomGraphPane::RulerRevisions() const
{
    uint64_t sum = 0;
    for (const TAxisRuler* ruler : rulersX_)
        sum += ruler->Revision();
    for (const TAxisRuler* ruler : rulersY_)
        sum += ruler->Revision();
    return sum;
}

// A drawing handler may draw something new each time, so with one the frame is always drawn.
bool TCustomGraphPane::FrameNeedsDrawing() const
{
    return frameStale_ || controlBitmap_.Image().size() != DeviceSize() || RulerRevisions() != frameRulerRevisions_
        || OnScalesRendered || OnScaleTickDrawn;
}

// Everything here is drawn in device pixels: the layout's positions go through Px.
void TCustomGraphPane::FrameStep()
{
    const QSize size = DeviceSize();
    const int w = size.width(), h = size.height();
    controlBitmap_.SetSize(w, h);
    TCanvas& canvas = controlBitmap_.Canvas();
    canvas.Pen() = TPen{windColor_, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{windColor_, bsSolid};
    // The whole control in WindColor; the data area is left out, since the
    // data-area bitmap is copied over it later in every paint.
    const TRect area = DeviceDataArea();
    const int left = area.Left, top = area.Top, right = area.Right, bottom = area.Bottom;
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
    const TPixelScale& scale = PixelScale();
    canvas.Brush() = TBrush{shadowBakColor_, bsSolid};
    canvas.FillRect(scale.Px(TRect{w - sw, 0, w, sw}));
    canvas.FillRect(scale.Px(TRect{0, h - sw, sw, h}));
    canvas.Brush().Color = shadowColor_;
    const bool flying = shadowStyle_ == ssFlying;
    canvas.Pen().Color = flying ? shadowColor_ : clBlack;
    const int e = flying ? sw - 1 : 0;
    const TPoint bottomBand[] = {scale.Px(TPoint{e, h - sw}), scale.Px(TPoint{sw - 1, h - 1}),
                                 scale.Px(TPoint{w - 1, h - 1}), scale.Px(TPoint{w - sw, h - sw})};
    const TPoint rightBand[] = {scale.Px(TPoint{w - sw, h - sw}), scale.Px(TPoint{w - 1, h - 1}),
                                scale.Px(TPoint{w - 1, sw - 1}), scale.Px(TPoint{w - sw, e})};
    canvas.Polygon(bottomBand);
    canvas.Polygon(rightBand);
    canvas.Pen().Color = clBlack;
    canvas.OutlineBox(0, 0, Px(w - sw), Px(h - sw));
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
    case cavChartBottom: y = h - mb; break; // unlike the other anchors, ignores the shadow
    case cavControlBottom: y = h; break;
    }
    x += captionPosX_;
    y += captionPosY_;
    canvas.Pen() = TPen{chartFrameColor_, 1, psSolid, pmCopy};
    canvas.Brush().Style = bsClear;
    canvas.Font() = font_;
    canvas.TextOut(AlignedLeft(Px(x), canvas.TextWidth(caption_), captionAlignment_), Px(y), caption_);
}

// A data area taller than this many rows is replayed in bands of rows when the
// list is worth it (TItemReplay::WorthBands): a column of a tall item then fits
// the processor's first cache, so that the next item's column finds it there.
// The simulation's chart at twice the size is two bands; at 100 % it is one.
constexpr int ReplayBandRows = 512;

// The background, the grid and the items. In bands, a plain background and the
// grid are drawn band by band too, just before the band's items: at twice the
// size the data area outgrows the processor's second-level cache, and drawn
// whole first, its rows would be fetched from memory once more for the items.
void TCustomGraphPane::DataStep(TCanvas& canvas)
{
    const TRect area = DeviceDataArea();
    const int bandRows = canvas.Height() > ReplayBandRows && TItemReplay::WorthBands(items_) ? ReplayBandRows : 0;
    const bool beneathInBands = bandRows > 0 && PlainBackground() && !OnBeforeRenderData && !OnDataRendered;
    TItemReplay::TBandDrawing beneath;
    if (beneathInBands) {
        const int height = canvas.Height();
        beneath = [this, height](TCanvas& band, int top) {
            PlainBackground(band, top, height);
            if (gridStyle_ != gsNone)
                DrawGrid(band, top);
        };
    } else {
        BackgroundStep(canvas);
        if (OnBeforeRenderData) {
            const TColor pen = canvas.Pen().Color, brush = canvas.Brush().Color;
            OnBeforeRenderData(this, canvas, area.Top, area.Left);
            canvas.Pen().Color = pen;
            canvas.Brush().Color = brush;
        }
        if (gridStyle_ != gsNone)
            DrawGrid(canvas);
    }
    // The frame's lines are one pixel of the layout wide, inside the data area.
    const int d = canvas.Scale().Dot();
    const bool frameKept = bandRows == 0 && FrameKeptFromBackground(canvas);
    if (frameKept)
        ItemReplay().ReplayInside(canvas, items_, d);
    else
        ItemReplay().Replay(canvas, items_, bandRows, beneath);
    DrawTextLabels(canvas);
    if (OnDataRendered)
        OnDataRendered(this, canvas, area.Top, area.Left);
    canvas.Pen() = TPen{chartFrameColor_, 1, psSolid, pmCopy};
    if (frameKept)
        canvas.MoveTo(canvas.PenPos().X, canvas.PenPos().Y); // where drawing the frame leaves it, its dashes restarted
    else
        canvas.OutlineBox(0, 0, canvas.Width() - d, canvas.Height() - d);
}

// Whether the background's outline, drawn in the frame's colour and width, is
// the frame of the finished picture: the background is plain, and nothing but
// the items, drawn inside it, comes after. The frame's sides are columns of
// pixels, fetched again from far caches when they are drawn over the items.
bool TCustomGraphPane::FrameKeptFromBackground(const TCanvas& canvas) const
{
    const int d = canvas.Scale().Dot();
    return PlainBackground() && background_->AreaMode() == bamNone && gridStyle_ == gsNone && !OnBeforeRenderData
        && !OnDataRendered && !OnPolylineDrawn && canvas.Image() && canvas.Width() > 2 * d
        && canvas.Height() > 2 * d && !items_.AnyDashesFollowSight() && !AnyTextLabelShown();
}

TItemReplay TCustomGraphPane::ItemReplay() const
{
    TItemReplay replay(DeviceTransforms(), {Px(marginLeft_), Px(marginTop_)});
    replay.StartColor = chartColor_;
    replay.StartWidth = lineWidth_;
    replay.ClassVisible = &classVisible_;
    replay.LayerVisible = &layerVisible_;
    replay.OnPolylineDrawn = OnPolylineDrawn;
    return replay;
}

bool TCustomGraphPane::AnyCrossHairOn() const
{
    return std::any_of(crossHairs_.begin(), crossHairs_.end(), [](const TCrossHair* c) { return c->Mode() != chOff; });
}

void TCustomGraphPane::CrossHairStep()
{
    if (!AnyCrossHairOn())
        return;
    TCanvas& canvas = controlBitmap_.Canvas();
    const TPen savedPen = canvas.Pen();
    const TBrush savedBrush = canvas.Brush();
    // The gaps of a dashed crosshair show the chart beneath.
    canvas.Brush().Style = bsClear;
    const int right = DataRight(), bottom = DataBottom();
    const TRect area = DeviceDataArea();
    const int d = canvas.Scale().Dot();
    for (const TCrossHair* crossHair : crossHairs_) {
        if (crossHair->Mode() == chOff)
            continue;
        const TPoint c = WorldToDevice(crossHair->Layer(), crossHair->PosX(), crossHair->PosY());
        canvas.Pen() = TPen{crossHair->Color(), crossHair->LineWid(), crossHair->LineType(), pmCopy};
        const int k = crossHair->LineWid() / 2;
        // Kept off the frame line: the fast redraw erases a crosshair by copying
        // the data area back, which covers nothing outside it. At a scale the
        // pen's dot is measured: it stays off the frame's lines (a dot wide)
        // and its ends stay inside.
        const TCanvas::TPenSpan span = canvas.PenSpan();
        auto fits = [&](int at, int first, int end) { return at + span.Low >= first + d && at + span.High < end - d; };
        const TCrossHMode mode = crossHair->Mode();
        // The pixels under a line are kept first, for the fast redraw.
        if ((mode == chHoriz || mode == chBoth) && Px(marginTop_ + k) < c.Y && c.Y < Px(bottom - k)
            && fits(c.Y, area.Top, area.Bottom)) {
            const int from = std::max(Px(marginLeft_ + k + 1), area.Left - span.Low);
            const int to = std::min(Px(right - k), area.Right - 1 - span.High);
            KeepUnderlay({std::min(from, to) + span.Low, c.Y + span.Low, std::max(from, to) + span.High + 1,
                          c.Y + span.High + 1});
            canvas.MoveTo(from, c.Y);
            canvas.LineTo(to, c.Y);
        }
        if ((mode == chVert || mode == chBoth) && Px(marginLeft_ + k) < c.X && c.X < Px(right - k)
            && fits(c.X, area.Left, area.Right)) {
            const int from = std::max(Px(marginTop_ + k + 1), area.Top - span.Low);
            const int to = std::min(Px(bottom - k), area.Bottom - 1 - span.High);
            KeepUnderlay({c.X + span.Low, std::min(from, to) + span.Low, c.X + span.High + 1,
                          std::max(from, to) + span.High + 1});
            canvas.MoveTo(c.X, from);
            canvas.LineTo(c.X, to);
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
    crossHair.StorePosX(X);
    if (crossHair.Mode() != chOff)
        ShowMovedCrossHairs();
}

void TCustomGraphPane::ShowMovedCrossHairs()
{
    // Before the first paint there is no data area to draw over; that paint
    // draws the crosshair where it now is.
    if (!shownOnce_ || paintCount_ == 0)
        return;
    // Out of sight (on a page not shown, say) the picture is brought up to
    // date when the chart is next shown: the same picture, drawn once.
    if (!isVisible()) {
        crossHairsPending_ = true;
        return;
    }
    // Held, the move waits for the hold's end, where a paint that was asked
    // for draws it anyway: a crosshair moved before the data area is drawn
    // anew would otherwise cost a whole background of its own.
    if (paintHolds_ > 0) {
        crossHairsHeld_ = true;
        return;
    }
    RedrawCrossHairs();
}

// The data area as last painted, the crosshairs where they now are: the pixels
// under the old lines are put back (with the zoom window taken off first), or,
// after ClearGraf, the empty data area is drawn, straight into the control's
// picture where it can be. A picture from before a change of scale waits for
// the next full paint.
void TCustomGraphPane::RedrawCrossHairs()
{
    crossHairsPending_ = pictureScaleStale_;
    if (crossHairsPending_)
        return;
    if (backgroundPending_ && AttachDataView()) {
        BackgroundStep(dataViewCanvas_);
        backgroundPending_ = false;
        dataBitmapCurrent_ = false;
    } else if (backgroundPending_) {
        SyncDataBitmap();
        controlBitmap_.Canvas().Draw(Px(marginLeft_), Px(marginTop_), dataBitmap_);
    } else {
        if (drag_.Window)
            DrawZoomWindow();
        RestoreUnderlay(*controlBitmap_.Canvas().Image(), {0, 0});
    }
    underlay_.clear();
    CrossHairStep();
    if (drag_.Window)
        DrawZoomWindow();
    update();
}
