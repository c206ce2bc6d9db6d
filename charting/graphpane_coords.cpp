#include "charting/axisruler.h"
#include "charting/graphpane.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace {

// The factor and offset that map [low, high] onto [first, last] pixels; ln of the
// ends on a logarithmic axis. A span of no pixels maps everything to `middle`.
void AxisTransform(long double span, long double first, long double last, double low, double high,
                   bool logarithmic, double middle, long double& factor, long double& offset)
{
    if (span <= 0) {
        factor = 0;
        offset = middle;
        return;
    }
    long double l = low, r = high;
    if (logarithmic) {
        l = std::log(static_cast<long double>(low));
        r = std::log(static_cast<long double>(high));
    }
    factor = (last - first) / (r - l);
    offset = (first * r - last * l) / (r - l);
}

long double AxisValue(double value, bool logarithmic, long double factor, long double offset, double low,
                      double high, long double belowZero, long double belowZeroReversed)
{
    if (!logarithmic)
        return factor * value + offset;
    if (value > 1e-100)
        return factor * std::log(static_cast<long double>(value)) + offset;
    return high >= low ? belowZero : belowZeroReversed;
}

} // namespace

void TCustomGraphPane::CalcScaleFactors()
{
    if (loading_)
        return;
    const int w = width(), h = height();
    for (int n = 1; n <= LayerCount; ++n) {
        LayerTransform& t = transforms_[size_t(n - 1)];
        const DIdivaProps* x = ScaleX(n);
        const DIdivaProps* y = ScaleY(n);
        AxisTransform(DataRight() - marginLeft_, marginLeft_, DataRight(), x->RangeLow(), x->RangeHigh(),
                      x->Logarithmic(), w / 2.0, t.XFactor, t.XOffset);
        AxisTransform(DataBottom() - marginTop_, DataBottom(), marginTop_, y->RangeLow(), y->RangeHigh(),
                      y->Logarithmic(), h / 2.0, t.YFactor, t.YOffset);
    }
}

TPoint TCustomGraphPane::WorldToPixel(int Layer, double X, double Y) const
{
    const int layer = std::clamp(Layer, 1, LayerCount);
    const LayerTransform& t = transforms_[size_t(layer - 1)];
    const DIdivaProps* x = ScaleX(layer);
    const DIdivaProps* y = ScaleY(layer);
    return {RoundPixel(double(
                AxisValue(X, x->Logarithmic(), t.XFactor, t.XOffset, x->RangeLow(), x->RangeHigh(), 0, width()))),
            RoundPixel(double(
                AxisValue(Y, y->Logarithmic(), t.YFactor, t.YOffset, y->RangeLow(), y->RangeHigh(), height(), 0)))};
}

TWorldPoint TCustomGraphPane::PixelToWorld(int Layer, int px, int py) const
{
    const int layer = std::clamp(Layer, 1, LayerCount);
    const LayerTransform& t = transforms_[size_t(layer - 1)];
    long double x = (px - t.XOffset) / t.XFactor;
    long double y = (py - t.YOffset) / t.YFactor;
    if (ScaleX(layer)->Logarithmic())
        x = std::exp(x);
    if (ScaleY(layer)->Logarithmic())
        y = std::exp(y);
    return {double(x), double(y)};
}

void TCustomGraphPane::SetRange(int Layer, double XLow, double YLow, double XHigh, double YHigh)
{
    if (Layer < 0 || Layer > LayerCount)
        return;
    // A range end that is not finite has no pixels to map to: the call is ignored.
    for (double value : {XLow, YLow, XHigh, YHigh})
        if (!std::isfinite(value))
            return;
    if (Layer == 0)
        for (int n = 1; n <= LayerCount; ++n)
            SetLayerRange(n, XLow, YLow, XHigh, YHigh);
    else
        SetLayerRange(Layer, XLow, YLow, XHigh, YHigh);
    Redraw();
}

double TCustomGraphPane::IsometricHeight(int layer) const
{
    const DIdivaProps* x = ScaleX(layer);
    const double dataWidth = DataRight() - marginLeft_ + 1;
    const double dataHeight = DataBottom() - marginTop_ + 1;
    return (x->RangeHigh() - x->RangeLow()) * dataHeight / dataWidth * aspectY_ / aspectX_;
}

void TCustomGraphPane::SetLayerRange(int layer, double xLow, double yLow, double xHigh, double yHigh)
{
    if (xLow == xHigh) {
        const double m = ScaleX(layer)->MinRange();
        xLow -= m / 2;
        xHigh += m / 2;
    }
    if (yLow == yHigh) {
        const double m = ScaleY(layer)->MinRange();
        yLow -= m / 2;
        yHigh += m / 2;
    }
    if (isometric_) {
        const double dataWidth = DataRight() - marginLeft_ + 1;
        const double dataHeight = DataBottom() - marginTop_ + 1;
        yHigh = yLow + (xHigh - xLow) * dataHeight / dataWidth * aspectY_ / aspectX_;
    }
    const bool previous = suppressed_;
    suppressed_ = true;
    if (jointLayers_->ControlledBy(layer, TJointLayers::Axis::X) != layer) {
        xLow = ScaleX(layer)->RangeLow();
        xHigh = ScaleX(layer)->RangeHigh();
    }
    if (jointLayers_->ControlledBy(layer, TJointLayers::Axis::Y) != layer) {
        yLow = ScaleY(layer)->RangeLow();
        yHigh = ScaleY(layer)->RangeHigh();
    }
    ApplyRange(layer, xLow, xHigh, yLow, yHigh);
    for (int other = 1; other <= LayerCount; ++other) {
        const int xController = jointLayers_->ControlledBy(other, TJointLayers::Axis::X);
        const int yController = jointLayers_->ControlledBy(other, TJointLayers::Axis::Y);
        if (other != layer && (xController == layer || yController == layer))
            ApplyRange(other, ScaleX(xController)->RangeLow(), ScaleX(xController)->RangeHigh(),
                       ScaleY(yController)->RangeLow(), ScaleY(yController)->RangeHigh());
    }
    RestorePaintSuppression(previous);
}

void TCustomGraphPane::ApplyRange(int layer, double xLow, double xHigh, double yLow, double yHigh)
{
    ScaleX(layer)->StoreRange(xLow, xHigh);
    ScaleY(layer)->StoreRange(yLow, yHigh);
    CopyScaleToRuler(layer, true);
    CopyScaleToRuler(layer, false);
    CalcScaleFactors();
}

void TCustomGraphPane::ApplyControllerRange(int layer, TJointLayers::Axis axis)
{
    const int controller = jointLayers_->ControlledBy(layer, axis);
    if (axis == TJointLayers::Axis::X)
        ApplyRange(layer, ScaleX(controller)->RangeLow(), ScaleX(controller)->RangeHigh(), ScaleY(layer)->RangeLow(),
                   ScaleY(layer)->RangeHigh());
    else
        ApplyRange(layer, ScaleX(layer)->RangeLow(), ScaleX(layer)->RangeHigh(), ScaleY(controller)->RangeLow(),
                   ScaleY(controller)->RangeHigh());
}

void TCustomGraphPane::AxisChanged()
{
    CopyScalesToRulers();
    // Every layer re-applies its range, so that joined layers follow their
    // controllers; one paint at the end instead of one per layer.
    const bool previous = suppressed_;
    suppressed_ = true;
    for (int n = 1; n <= LayerCount; ++n)
        SetLayerRange(n, ScaleX(n)->RangeLow(), ScaleY(n)->RangeLow(), ScaleX(n)->RangeHigh(), ScaleY(n)->RangeHigh());
    suppressed_ = previous;
    Paint();
}

void TCustomGraphPane::CopyScaleToRuler(int layer, bool horizontal)
{
    const DIdivaProps* scale = horizontal ? static_cast<const DIdivaProps*>(ScaleX(layer)) : ScaleY(layer);
    TAxisRuler* ruler = horizontal ? RulerX(layer) : RulerY(layer);
    const int w = width(), h = height(), sw = shadowWidth_;
    ruler->resize(w, h);
    ruler->SetScaleType(scale->ScaleType());
    // The margins put the ruler's base line on the edge of the data area, moved
    // outwards by ScalePos.
    if (horizontal) {
        ruler->SetMarginLeft(marginLeft_);
        ruler->SetMarginRight(marginRight_ + sw - 1);
        if (scale->ScaleType() == sctXT)
            ruler->SetMarginTop(scale->ScalePos() + h - marginBottom_ - sw);
        else
            ruler->SetMarginBottom(scale->ScalePos() + h - marginTop_ - 1);
    } else {
        ruler->SetMarginTop(marginTop_);
        ruler->SetMarginBottom(marginBottom_ + sw - 1);
        if (scale->ScaleType() == sctYR)
            ruler->SetMarginRight(scale->ScalePos() + w - marginLeft_ - 1);
        else
            ruler->SetMarginLeft(scale->ScalePos() + w - marginRight_ - sw);
    }
    ruler->SetRangeLow(scale->RangeLow());
    ruler->SetRangeHigh(scale->RangeHigh());
    ruler->SetVisible(scale->Visible());
    ruler->SetCaption(scale->Caption());
    ruler->SetCaptionPosX(scale->CaptionPosX());
    ruler->SetCaptionPosY(scale->CaptionPosY());
    ruler->SetCaptionAlignment(scale->CaptionAlignment());
    ruler->SetCaptionAnchor(scale->CaptionAnchor());
    ruler->SetColorScale(scale->ColorScale());
    // The label type first: the ruler's own setter may change the decimals.
    ruler->SetLabelType(scale->LabelType());
    ruler->SetDecPlaces(scale->DecPlaces());
    ruler->SetLogarithmic(scale->Logarithmic());
    ruler->SetShortTicks(scale->ShortTicks());
    ruler->SetMinTicks(scale->MinTicks());
    ruler->SetScaleInscript(scale->ScaleInscript());
    ruler->SetUserTickText(scale->UserTickText());
    TFont font = scale->Font();
    font.Color = scale->ColorScale();
    ruler->SetFont(font);
    ruler->SetDateFormat(scale->DateFormat());
}

void TCustomGraphPane::CopyScalesToRulers()
{
    for (int n = 1; n <= LayerCount; ++n) {
        CopyScaleToRuler(n, true);
        CopyScaleToRuler(n, false);
    }
}

void TCustomGraphPane::ApplyIsometric()
{
    if (!isometric_)
        return;
    for (int n = 1; n <= LayerCount; ++n)
        ScaleY(n)->SetRangeHigh(ScaleY(n)->RangeLow() + IsometricHeight(n));
}

void TCustomGraphPane::SetIsometric(bool value)
{
    isometric_ = value;
    ApplyIsometric();
    Redraw();
}

void TCustomGraphPane::AfterGeometryChange()
{
    ResizeDataBitmap();
    ApplyIsometric();
    CopyScalesToRulers();
    CalcScaleFactors();
    Redraw();
}

void TCustomGraphPane::SetMargin(int& margin, int value)
{
    margin = value;
    AfterGeometryChange();
}

void TCustomGraphPane::SetMarginLeft(int value) { SetMargin(marginLeft_, value); }
void TCustomGraphPane::SetMarginRight(int value) { SetMargin(marginRight_, value); }
void TCustomGraphPane::SetMarginTop(int value) { SetMargin(marginTop_, value); }
void TCustomGraphPane::SetMarginBottom(int value) { SetMargin(marginBottom_, value); }
void TCustomGraphPane::SetShadowWidth(int value) { SetMargin(shadowWidth_, std::clamp(value, 0, 32)); }

QSize TCustomGraphPane::MinimumChartSize() const
{
    return {marginLeft_ + marginRight_ + shadowWidth_ + 80, marginTop_ + marginBottom_ + shadowWidth_ + 20};
}

void TCustomGraphPane::SetBounds(int left, int top, int width, int height)
{
    const QSize minimum = MinimumChartSize();
    setGeometry(left, top, std::max(width, minimum.width()), std::max(height, minimum.height()));
    AfterGeometryChange();
}

// Resizes that do not come through SetBounds (layouts, the window system).
void TCustomGraphPane::resizeEvent(QResizeEvent* event)
{
    const QSize minimum = MinimumChartSize();
    if (event->size().width() < minimum.width() || event->size().height() < minimum.height()) {
        resize(event->size().expandedTo(minimum));
        return;
    }
    AfterGeometryChange();
}
