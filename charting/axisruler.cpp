/*
 * Keeps one axis as three linked pieces of state: the style (range, labels, logarithmic flag), the
 * geometry (widget size plus scale type and margins) and the value-to-pixel mapping computed from
 * both. Setters store a value, recompute the mapping when it depends on range or geometry, then
 * call Redraw, which bumps the revision and paints at once. Paint lays out the ticks and draws
 * either into the ruler's own image, which the widget shows, or into a chart's render target at an
 * offset. The tick list kept from the last paint answers NumTicks and TickValue. Nothing is
 * painted while loading, while invisible or while paint-locked.
 */
#include "charting/axisruler.h"

#include "charting/drawframe.h"
#include "charting/dtlabel.h"
#include "charting/scaledrawing.h"
#include "charting/scaleticks.h"
#include "platform/errors.h"

#include <algorithm>

TAxisRuler::TAxisRuler(QWidget* parent) : TScaledControl(parent), surfaceCanvas_(&surface_)
{
    // Painting stays locked until every default is in place.
    dateFormat_ = new TDTLabel(style_.DateFormat, this);
    // Any change to the ruler's own date-format object repaints the ruler.
    dateFormat_->OnChange = [this](QObject*) { Redraw(); };
    resize(400, 400);
    // Taken after the resize, so the first mapping is computed for 400 x 400.
    geometry_ = CurrentGeometry();
    RecalcMapping();
    // The lock is cleared without a Redraw, so the first picture waits for the next change or
    // paint request.
    paintLocked_ = false;
}

TAxisRuler::~TAxisRuler() = default;

TScaleGeometry TAxisRuler::CurrentGeometry() const
{
    // Copies scale type and margins and takes only width and height from the widget; geometry_
    // itself changes only where a caller assigns the result.
    TScaleGeometry g = geometry_;
    g.Width = width();
    g.Height = height();
    return g;
}

void TAxisRuler::RecalcMapping()
{
    // While loading, the mapping is left as it is; Loaded recomputes it once every stored value is
    // in place.
    if (loading_)
        return;
    geometry_ = CurrentGeometry();
    mapping_ = ::RecalcMapping(geometry_, style_.RangeLow, style_.RangeHigh, style_.Logarithmic, mapping_);
}

void TAxisRuler::Redraw()
{
    // Counts every redraw request, including those that Paint then skips, so a chart can compare
    // Revision values to see whether the picture may have changed.
    ++revision_;
    // Transparent standalone rulers are composed at once too: the widget shows
    // its image over the parent, which paints its own background first anyway.
    Paint();
}

template <class T> void TAxisRuler::Store(T& field, const T& value, bool recalculate)
{
    // Stores and redraws even when the value is unchanged.
    field = value;
    if (recalculate)
        RecalcMapping();
    Redraw();
}

template <class T> void TAxisRuler::StoreIfChanged(T& field, const T& value, bool recalculate)
{
    // An equal value skips both the recalculation and the redraw.
    if (field != value)
        Store(field, value, recalculate);
}

void TAxisRuler::SetColorBackGnd(TColor value) { StoreIfChanged(colorBackGnd_, value, false); }
void TAxisRuler::SetFrameStyle(TFrameStyle value) { StoreIfChanged(frameStyle_, value, false); }
// Margins move the base line and so need a new mapping; a value of -5 is stored as 0.
void TAxisRuler::SetMarginTop(int value) { Store(geometry_.MarginTop, std::max(value, 0), true); }
void TAxisRuler::SetMarginBottom(int value) { Store(geometry_.MarginBottom, std::max(value, 0), true); }
void TAxisRuler::SetMarginLeft(int value) { Store(geometry_.MarginLeft, std::max(value, 0), true); }
void TAxisRuler::SetMarginRight(int value) { Store(geometry_.MarginRight, std::max(value, 0), true); }
// Only the layout built at paint time uses MinTicks, so the mapping stays as it is; 1 becomes 2
// and 15 becomes 10.
void TAxisRuler::SetMinTicks(int value) { Store(style_.MinTicks, std::clamp(value, 2, 10), false); }
void TAxisRuler::SetShowBaseLine(bool value) { Store(showBaseLine_, value, false); }
void TAxisRuler::SetScaleType(DIdivaType value) { StoreIfChanged(geometry_.ScaleType, value, true); }
void TAxisRuler::SetTransparent(bool value) { Store(transparent_, value, false); }

void TAxisRuler::SetColorScheme(TColorScheme value)
{
    // Redraws only when the scheme's Set call reports a change.
    if (frame_.Set(value))
        Redraw();
}

void TAxisRuler::SetDateFormat(const TDTLabel* value)
{
    // A null pointer or the ruler's own object is ignored.
    if (value && value != dateFormat_)
        dateFormat_->Assign(value); // its OnChange redraws
}

void TAxisRuler::SetLabelType(TFigType value)
{
    ApplyLabelType(style_, value);
    // Calendar dates turn Logarithmic off, which changes the mapping; ftTime only changes
    // DecPlaces, which the mapping does not use.
    if (value == ftDateTime)
        RecalcMapping();
    Redraw();
}

void TAxisRuler::SetLogarithmic(bool value)
{
    // Switching off is always accepted. Switching on is accepted before Loaded or when
    // LogarithmicAllowed holds. A refused value still recalculates and redraws.
    if (!value || notYetLoaded_ || LogarithmicAllowed(style_))
        style_.Logarithmic = value;
    RecalcMapping();
    Redraw();
}

void TAxisRuler::SetRangeEnd(double TAxisStyle::*end, double TAxisStyle::*otherEnd, double value)
{
    style_.*end = value;
    // With RangeHigh 100, SetRangeLow(100) stores 100 and makes RangeHigh 101. A low end above the
    // high end is kept as given.
    if (style_.*end == style_.*otherEnd)
        style_.*otherEnd = value + 1;
    RecalcMapping();
    Redraw();
}

void TAxisRuler::SetRangeLow(double value) { SetRangeEnd(&TAxisStyle::RangeLow, &TAxisStyle::RangeHigh, value); }
void TAxisRuler::SetRangeHigh(double value) { SetRangeEnd(&TAxisStyle::RangeHigh, &TAxisStyle::RangeLow, value); }

TAxisStyle TAxisRuler::WithRulerRules(TAxisStyle value) const
{
    // Applies the setters' rules to a whole style, so that SetStyle compares the result; ends of 5
    // and 5 become 5 and 6.
    value.DecPlaces = std::clamp(value.DecPlaces, -3, 12);
    value.MinTicks = std::clamp(value.MinTicks, 2, 10);
    if (value.RangeHigh == value.RangeLow)
        value.RangeHigh = value.RangeLow + 1;
    if (value.Logarithmic && !notYetLoaded_ && !LogarithmicAllowed(value))
        value.Logarithmic = false;
    return value;
}

bool TAxisRuler::SetStyle(const TAxisStyle& value)
{
    const TAxisStyle ruled = WithRulerRules(value);
    // Compared after the rules are applied, so a style that differs only in values the rules
    // replace causes no redraw.
    if (ruled == style_)
        return false;
    const bool visibilityChanged = ruled.Visible != style_.Visible;
    style_ = ruled;
    // An embedded ruler only records Visible and never shows itself as a widget.
    if (visibilityChanged && !embedded_)
        QWidget::setVisible(style_.Visible);
    RecalcMapping();
    Redraw();
    return true;
}

bool TAxisRuler::SetPlacement(DIdivaType type, int marginLeft, int marginRight, int marginTop, int marginBottom)
{
    TScaleGeometry g = geometry_;
    g.ScaleType = type;
    g.MarginLeft = std::max(marginLeft, 0);
    g.MarginRight = std::max(marginRight, 0);
    g.MarginTop = std::max(marginTop, 0);
    g.MarginBottom = std::max(marginBottom, 0);
    // Only these five fields are compared, because width and height come from the widget.
    if (g.ScaleType == geometry_.ScaleType && g.MarginLeft == geometry_.MarginLeft
        && g.MarginRight == geometry_.MarginRight && g.MarginTop == geometry_.MarginTop
        && g.MarginBottom == geometry_.MarginBottom)
        return false;
    geometry_ = g;
    RecalcMapping();
    Redraw();
    return true;
}

void TAxisRuler::SetVisible(bool value)
{
    // Always redraws. When hidden, Paint returns at once, so this only bumps the revision.
    style_.Visible = value;
    if (!embedded_)
        QWidget::setVisible(value);
    Redraw();
}

void TAxisRuler::BeginLoading()
{
    loading_ = true;
}

void TAxisRuler::Loaded()
{
    // loading_ is cleared first, otherwise RecalcMapping would return without doing anything.
    // Clearing notYetLoaded_ afterwards means the logarithmic refusal applies from now on.
    loading_ = false;
    RecalcMapping();
    notYetLoaded_ = false;
    Redraw();
}

void TAxisRuler::SetBounds(int left, int top, int width, int height)
{
    setGeometry(left, top, width, height);
    RecalcMapping();
    Redraw();
}

void TAxisRuler::resizeEvent(QResizeEvent*)
{
    RecalcMapping();
    Redraw();
}

void TAxisRuler::Assign(const QObject* source)
{
    const auto* other = AssignSource<TAxisRuler>(source, this);
    // Everything but the font and the visibility, which stay the ruler's own.
    const TFont font = style_.Font;
    const bool visible = style_.Visible;
    // The whole style is copied, then the saved font and visibility are put back.
    style_ = other->style_;
    style_.Font = font;
    style_.Visible = visible;
    frameStyle_ = other->frameStyle_;
    colorBackGnd_ = other->colorBackGnd_;
    frame_ = other->frame_;
    OnScaleTickDrawn = other->OnScaleTickDrawn;
    // The mapping is taken over as the other ruler computed it for its own size; the next
    // RecalcMapping refits it to this widget.
    mapping_ = other->mapping_;
    showBaseLine_ = other->showBaseLine_;
    transparent_ = other->transparent_;
    geometry_.MarginTop = other->geometry_.MarginTop;
    geometry_.MarginBottom = other->geometry_.MarginBottom;
    geometry_.MarginLeft = other->geometry_.MarginLeft;
    geometry_.MarginRight = other->geometry_.MarginRight;
    geometry_.ScaleType = other->geometry_.ScaleType;
    tickList_ = other->tickList_;
    // Render target and offsets are copied as well, so both rulers then paint into the same
    // canvas.
    renderTarget_ = other->renderTarget_;
    renderOffsetX_ = other->renderOffsetX_;
    renderOffsetY_ = other->renderOffsetY_;
    // If the source ruler is locked, the Redraw below paints nothing.
    paintLocked_ = other->paintLocked_;
    Redraw();
}

void TAxisRuler::SetPaintLock(bool locked)
{
    // Unlocking repaints to catch up with changes made while locked; locking does not paint.
    paintLocked_ = locked;
    if (!locked)
        Redraw();
}

void TAxisRuler::PaintNow()
{
    // Paints once whatever the lock says, then restores the previous lock; Paint still returns
    // early while the ruler is invisible or loading.
    const bool locked = paintLocked_;
    paintLocked_ = false;
    Paint();
    paintLocked_ = locked;
}

void TAxisRuler::SetEmbedded(bool embedded)
{
    if (embedded_ == embedded)
        return;
    embedded_ = embedded;
    // An embedded ruler is drawn by its chart and never shown as a widget.
    QWidget::setVisible(!embedded && style_.Visible);
    Redraw();
}

void TAxisRuler::SetRenderTarget(TCanvas* canvas, int offsetX, int offsetY)
{
    // A null canvas sends painting back to the ruler's own image. The offsets are in logical
    // pixels and are converted with the target's scale in Paint.
    renderTarget_ = canvas;
    renderOffsetX_ = offsetX;
    renderOffsetY_ = offsetY;
}

int TAxisRuler::ValueToPixel(double value) const
{
    // Uses the mapping and width from the last RecalcMapping, in logical pixels.
    return ::ValueToPixel(mapping_, value, style_.Logarithmic, style_.RangeLow, style_.RangeHigh, geometry_.Width);
}

double TAxisRuler::TickValue(int n) const
{
    // With 5 ticks, TickValue(5) reads tickList_[4], while 0 and 6 return 0. The list is empty
    // until the first paint.
    return n >= 1 && n <= NumTicks() ? tickList_[size_t(n - 1)] : 0;
}

// The mapping onto the base line in device pixels: the ruler's own at 100 %.
TScaleMapping TAxisRuler::DeviceMapping(const TScaleGeometry& device, const TPixelScale& scale) const
{
    // At 100 % the logical mapping is used unchanged. Otherwise factor and offset are multiplied
    // by the ratio (for example ×1.5) and recomputed for the device geometry.
    if (scale.IsOne())
        return mapping_;
    const TScaleMapping scaled{mapping_.Factor * scale.Ratio(), mapping_.Offset * scale.Ratio()};
    return ::RecalcMapping(device, style_.RangeLow, style_.RangeHigh, style_.Logarithmic, scaled);
}

void TAxisRuler::DrawScaleOf(TCanvas& canvas, const TScaleGeometry& device, int offsetX, int offsetY, int base)
{
    // With a clear brush, fills inside the scale do not cover what lies beneath a transparent
    // ruler.
    canvas.Brush().Style = transparent_ ? bsClear : bsSolid;
    TScaleSettings scale{style_};
    scale.Horizontal = geometry_.IsHorizontal();
    const TScaleLayout layout = LayoutScale(scale);
    // Refreshed on every paint; this is the list that NumTicks and TickValue read.
    tickList_ = layout.TickList();

    TScaleDrawing drawing;
    drawing.Geometry = device;
    drawing.Mapping = DeviceMapping(device, canvas.Scale());
    drawing.OffsetX = offsetX;
    drawing.OffsetY = offsetY;
    if (OnScaleTickDrawn)
        drawing.TickDrawn = [this](TCanvas& target, double value, int x, int y) {
            OnScaleTickDrawn(this, target, geometry_.ScaleType, value, x, y);
        };
    DrawScale(canvas, style_, layout, drawing, base);
}

// Offsets in the canvas's device pixels.
void TAxisRuler::DrawScaleAndBaseLine(TCanvas& canvas, int offsetX, int offsetY)
{
    // Size and margins are converted to the canvas's device pixels, so the base positions match
    // what DrawScale draws.
    const TScaleGeometry g = DeviceGeometry(geometry_, canvas.Scale());
    canvas.Pen() = TPen{style_.ColorScale, 1, psSolid, pmCopy};
    canvas.Font() = style_.Font;
    // The last row inside is Height - 1. With offsetY 0, Height 400 and MarginBottom 20, bottom is
    // 379.
    const int bottom = offsetY + g.Height - g.MarginBottom - 1, top = offsetY + g.MarginTop;
    const int left = offsetX + g.MarginLeft, right = offsetX + g.Width - g.MarginRight - 1;
    // base is the line the ticks hang from: a y for horizontal types and an x for vertical ones.
    switch (g.ScaleType) {
    case sctXB: DrawScaleOf(canvas, g, offsetX, offsetY, bottom); break;
    case sctXT: DrawScaleOf(canvas, g, offsetX, offsetY, top); break;
    case sctYL: DrawScaleOf(canvas, g, offsetX, offsetY, left); break;
    case sctYR: DrawScaleOf(canvas, g, offsetX, offsetY, right); break;
    }
    if (!showBaseLine_)
        return;
    // The pen is set again for the base line, whatever drawing the scale left on the canvas.
    canvas.Pen() = TPen{style_.ColorScale, 1, psSolid, pmCopy};
    if (g.IsHorizontal()) {
        const int y = g.ScaleType == sctXB ? bottom : top;
        canvas.MoveTo(left, y);
        canvas.LineTo(right, y);
    } else {
        const int x = g.ScaleType == sctYL ? left : right;
        canvas.MoveTo(x, top);
        canvas.LineTo(x, bottom);
    }
}

void TAxisRuler::Paint()
{
    if (!style_.Visible || loading_ || paintLocked_)
        return;
    // The geometry is refreshed from the widget size before any pixel sizes are derived.
    geometry_ = CurrentGeometry();
    const bool ownImage = renderTarget_ == nullptr;
    // A ruler draws at the scale of the canvas it draws on: its own, or its chart's.
    const TPixelScale& scale = ownImage ? PixelScale() : renderTarget_->Scale();
    const int w = scale.Px(width()), h = scale.Px(height());
    // The own image is reallocated only when its size changes. It is at least 1 x 1, so a
    // zero-sized widget still gets a valid image.
    if (ownImage && (surface_.width() != std::max(w, 1) || surface_.height() != std::max(h, 1))) {
        surface_ = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32_Premultiplied);
        surfaceCanvas_.SetImage(&surface_);
    }
    if (ownImage)
        surfaceCanvas_.SetScale(scale);
    TCanvas& target = ownImage ? surfaceCanvas_ : *renderTarget_;
    const int offsetX = ownImage ? 0 : scale.Px(renderOffsetX_);
    const int offsetY = ownImage ? 0 : scale.Px(renderOffsetY_);
    target.Font() = style_.Font;
    if (OnBeforeScaleRendered)
        OnBeforeScaleRendered(this, target);

    // A transparent ruler draws straight onto the target. Only its own image is cleared first; a
    // chart's image keeps what is already painted beneath.
    if (transparent_) {
        if (ownImage)
            surface_.fill(Qt::transparent);
        DrawScaleAndBaseLine(target, offsetX, offsetY);
        if (OnAfterScaleRendered)
            OnAfterScaleRendered(this, target);
    } else {
        // An opaque ruler is composed in a separate bitmap (background, scale, user callback, then
        // frame) and copied to the target at the offset. The frame is drawn after the callback, so
        // user marks lie beneath it.
        opaqueImage_.SetSize(w, h);
        TCanvas& canvas = opaqueImage_.Canvas();
        canvas.SetScale(scale);
        canvas.Pen() = TPen{colorBackGnd_, 1, psSolid, pmCopy};
        canvas.Brush() = TBrush{colorBackGnd_, bsSolid};
        canvas.Rectangle(0, 0, w, h);
        DrawScaleAndBaseLine(canvas, 0, 0);
        if (OnAfterScaleRendered)
            OnAfterScaleRendered(this, canvas);
        DrawFrame(canvas, frameStyle_, 0, 0, scale.Px(width() - 1), scale.Px(height() - 1), frame_.Highlight,
                  clSilver, frame_.Shadow, FrameDarkColor(), FrameDarkColor());
        target.Draw(offsetX, offsetY, opaqueImage_);
    }
    // Counts only paints that got past the early return.
    ++paintCount_;
    // Schedules a widget repaint, which shows surface_ through Picture.
    if (ownImage)
        update();
}

void TAxisRuler::PixelScaleChanged()
{
    // Paint picks up the new scale and resizes the own image to match.
    Redraw();
}
