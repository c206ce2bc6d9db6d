#include "charting/axisruler.h"
#include "charting/graphpane.h"

#include <QResizeEvent>
#include <algorithm>
#include <cmath>

void TCustomGraphPane::CalcScaleFactors()
{
    if (loading_)
        return;
    const TDataArea area{marginLeft_, marginTop_, DataRight(), DataBottom(), width(), height()};
    for (int n = 1; n <= LayerCount; ++n)
        transforms_.Calc(n, area, ScaleX(n)->Style(), ScaleY(n)->Style());
    if (PixelScale().IsOne())
        return;
    // The picture's mappings put each range end where its pixel begins.
    const TDataArea device{Px(marginLeft_), Px(marginTop_), Px(DataRight()), Px(DataBottom()), Px(width()), Px(height())};
    for (int n = 1; n <= LayerCount; ++n)
        deviceTransforms_.Calc(n, device, ScaleX(n)->Style(), ScaleY(n)->Style());
}

void TCustomGraphPane::SetRange(int Layer, double XLow, double YLow, double XHigh, double YHigh)
{
    if (Layer < 0 || Layer > LayerCount)
        return;
    // A range end that is not finite has no pixels to map to: the call is ignored.
    for (double value : {XLow, YLow, XHigh, YHigh})
        if (!std::isfinite(value))
            return;
    // Every layer asks for a paint; the hold makes them one.
    const TPaintHold hold(*this);
    if (Layer == 0)
        for (int n = 1; n <= LayerCount; ++n)
            SetLayerRange(n, XLow, YLow, XHigh, YHigh);
    else
        SetLayerRange(Layer, XLow, YLow, XHigh, YHigh);
}

// The y span that shows the x span at the same scale on the data area.
double TCustomGraphPane::IsometricHeight(double xSpan) const
{
    const double dataWidth = DataRight() - marginLeft_ + 1;
    const double dataHeight = DataBottom() - marginTop_ + 1;
    return xSpan * dataHeight / dataWidth * aspectY_ / aspectX_;
}

// A requested range: equal ends widened by MinRange, the isometric height, then applied.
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
    if (isometric_)
        yHigh = yLow + IsometricHeight(xHigh - xLow);
    ApplyLayerRange(layer, xLow, yLow, xHigh, yHigh);
}

// A range as it stands: an axis controlled by another layer keeps its range,
// and the layers this one controls follow it.
void TCustomGraphPane::ApplyLayerRange(int layer, double xLow, double yLow, double xHigh, double yHigh)
{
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
    Paint();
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
    // A description told of a change that left every ruler as it was (a setter
    // given the value it holds): nothing to re-apply or paint.
    if (!CopyScalesToRulers())
        return;
    // Every layer re-applies its own range as it stands (no isometric step), so
    // that joined layers follow their controllers; the hold makes it one paint.
    const TPaintHold hold(*this);
    Paint();
    for (int n = 1; n <= LayerCount; ++n)
        ApplyLayerRange(n, ScaleX(n)->RangeLow(), ScaleY(n)->RangeLow(), ScaleX(n)->RangeHigh(),
                        ScaleY(n)->RangeHigh());
}

bool TCustomGraphPane::CopyScaleToRuler(int layer, bool horizontal)
{
    const DIdivaProps* scale = horizontal ? static_cast<const DIdivaProps*>(ScaleX(layer)) : ScaleY(layer);
    TAxisRuler* ruler = horizontal ? RulerX(layer) : RulerY(layer);
    const int w = width(), h = height(), sw = shadowWidth_;
    bool changed = ruler->size() != size();
    ruler->resize(w, h);
    // The ruler spans the whole chart, so its margins are what places the axis:
    // on the data area's edge, ScalePos further out. The far edge's margin
    // does not matter to it.
    TScaleGeometry g = ruler->Geometry();
    const DIdivaType type = scale->ScaleType();
    if (horizontal) {
        g.MarginLeft = marginLeft_;
        g.MarginRight = marginRight_ + sw - 1;
        if (type == sctXT)
            g.MarginTop = scale->ScalePos() + h - marginBottom_ - sw;
        else
            g.MarginBottom = scale->ScalePos() + h - marginTop_ - 1;
    } else {
        g.MarginTop = marginTop_;
        g.MarginBottom = marginBottom_ + sw - 1;
        if (type == sctYR)
            g.MarginRight = scale->ScalePos() + w - marginLeft_ - 1;
        else
            g.MarginLeft = scale->ScalePos() + w - marginRight_ - sw;
    }
    changed |= ruler->SetPlacement(type, g.MarginLeft, g.MarginRight, g.MarginTop, g.MarginBottom);
    // The labels are written in the axis colour.
    TAxisStyle style = scale->Style();
    style.Font.Color = style.ColorScale;
    changed |= ruler->SetStyle(style);
    return changed;
}

bool TCustomGraphPane::CopyScalesToRulers()
{
    bool changed = false;
    for (int n = 1; n <= LayerCount; ++n) {
        changed |= CopyScaleToRuler(n, true);
        changed |= CopyScaleToRuler(n, false);
    }
    return changed;
}

void TCustomGraphPane::ApplyIsometric()
{
    if (!isometric_)
        return;
    const TPaintHold hold(*this);
    for (int n = 1; n <= LayerCount; ++n) {
        const double xSpan = ScaleX(n)->RangeHigh() - ScaleX(n)->RangeLow();
        ScaleY(n)->SetRangeHigh(ScaleY(n)->RangeLow() + IsometricHeight(xSpan));
    }
}

void TCustomGraphPane::SetIsometric(bool value)
{
    // Switching it off changes no range and so draws nothing new. Switching it
    // on applies the isometric ranges even when it was on already: a y range
    // moved since is made isometric again.
    isometric_ = value;
    if (!value)
        return;
    const TPaintHold hold(*this);
    ApplyIsometric();
    Redraw();
}

void TCustomGraphPane::AfterGeometryChange()
{
    const TPaintHold hold(*this);
    ResizeDataBitmap();
    ApplyIsometric();
    CopyScalesToRulers();
    CalcScaleFactors();
    Redraw();
}

void TCustomGraphPane::SetMargin(int& margin, int value)
{
    if (margin == value)
        return;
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
