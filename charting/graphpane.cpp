/*
 * Implements the chart control's construction, sub-object wiring and paint gating. The constructor
 * builds the 16 layers' scales and rulers, the crosshairs, the text labels, the background image
 * and the joint layers. Their OnChange handlers lead to Redraw or AxisChanged. Every paint request
 * passes through MayPaint, which checks shownOnce_, loading_, suppressed_ and paintHolds_.
 * TPaintHold defers paints and catches up once the outermost hold ends. Geometry and pixel-scale
 * changes resize the data-area bitmap before recomputing scale factors and painting.
 */
#include "charting/graphpane.h"

#include "charting/axisruler.h"
#include "charting/chartaccessibility.h"
#include "platform/imagefile.h"

#include <utility>


namespace {

// Colours of the layers' axes, layer 1 first.
constexpr std::array<TColor, 16> LayerColors = {clBlack, clMaroon, clGreen,  clOlive, clNavy, clPurple,
                                                clTeal,  clGray,   clSilver, clRed,   clLime, clYellow,
                                                clBlue,  clFuchsia, clAqua,  clWhite};

} // namespace

TCustomGraphPane::TCustomGraphPane(QWidget* parent) : TScaledControl(parent)
{
    UseScaleOnCanvases();
    classVisible_.fill(true);
    layerVisible_.fill(true);
    // Crosshair n is bound to layer n, so the four crosshairs belong to layers 1 to 4.
    for (int n = 1; n <= CrossHairCount; ++n) {
        auto* crossHair = new TCrossHair(this);
        crossHair->SetLayer(n);
        crossHair->OnChange = [this](QObject*) { Redraw(); };
        crossHairs_[size_t(n - 1)] = crossHair;
    }
    for (TTextLabel*& label : textLabels_) {
        label = new TTextLabel(this);
        label->SetVisible(false);
        label->SetAttachToData(tlamBoth);
        label->SetColorBkg(clWhite);
        label->SetShadowDx(3);
        label->SetShadowDy(3);
        label->SetFont(font_);
        label->SetMode(tlBox);
        label->OnChange = [this](QObject*) { Redraw(); };
    }
    for (int n = 1; n <= LayerCount; ++n) {
        const size_t i = size_t(n - 1);
        // Odd layers put their X scale on top and their Y scale at the right, even layers at
        // bottom and left. Each pair shares an offset: layer 5 gives (5 - 1) / 2 * 30 = 60 pixels
        // for X and 100 for Y.
        const bool odd = n % 2 == 1;
        scalesX_[i] = new DIdivaPropsHoriz(this);
        scalesY_[i] = new DIdivaPropsVert(this);
        for (DIdivaProps* scale : {static_cast<DIdivaProps*>(scalesX_[i]), static_cast<DIdivaProps*>(scalesY_[i])})
            scale->SetColorScale(LayerColors[i]);
        scalesX_[i]->SetScaleType(odd ? sctXT : sctXB);
        scalesY_[i]->SetScaleType(odd ? sctYR : sctYL);
        scalesX_[i]->SetScalePos((n - 1) / 2 * 30);
        scalesY_[i]->SetScalePos((n - 1) / 2 * 50);
        // std::ref lets the loop store each new ruler into the array element itself rather than
        // into a copy of the pointer.
        for (TAxisRuler*& ruler : {std::ref(rulersX_[i]), std::ref(rulersY_[i])}) {
            ruler = new TAxisRuler(this);
            ruler->SetPaintLock(true);
            ruler->SetEmbedded(true);
            // Rulers draw straight into the control bitmap's canvas at its origin, so the frame is
            // composed in one picture.
            ruler->SetRenderTarget(&controlBitmap_.Canvas(), 0, 0);
            ruler->SetTransparent(true);
            ruler->SetFrameStyle(fsNone);
            ruler->SetColorBackGnd(windColor_);
        }
    }
    for (TAxisRuler* ruler : rulersX_)
        ForwardTickEvents(ruler);
    for (TAxisRuler* ruler : rulersY_)
        ForwardTickEvents(ruler);
    background_ = new TBakGndImg(this);
    backgroundCache_ = std::make_unique<TImageFileCache>();
    background_->OnChange = [this](QObject*) { Redraw(); };
    jointLayers_ = new TJointLayers(this);
    jointLayers_->ApplyControllerRange = [this](int layer, TJointLayers::Axis axis) {
        ApplyControllerRange(layer, axis);
    };
    jointLayers_->OnChange = [this](QObject*) { Redraw(); };
    for (int n = 1; n <= LayerCount; ++n) {
        ScaleX(n)->OnChange = [this](QObject*) { AxisChanged(); };
        ScaleY(n)->OnChange = [this](QObject*) { AxisChanged(); };
    }
    // Moves without a button held report the mouse position too.
    setMouseTracking(true);
    // The size is set before ResizeDataBitmap, because the data area is derived from width() and
    // height().
    resize(280, 200);
    ResizeDataBitmap();
    SetStandardLayout(rcl_X1Bottom_Y1Left);
    InstallChartAccessibility();
}

TCustomGraphPane::~TCustomGraphPane()
{
    // Each chart showing this one's data has its link cleared, so none keeps a pointer to the
    // destroyed chart.
    LeaveDataOwner();
    for (TCustomGraphPane* sharer : sharers_)
        sharer->usesDataOf_ = nullptr;
}

DIdivaPropsHoriz* TCustomGraphPane::ScaleX(int layer) const
{
    return scalesX_[size_t(layer >= 1 && layer <= LayerCount ? layer - 1 : 0)];
}

DIdivaPropsVert* TCustomGraphPane::ScaleY(int layer) const
{
    return scalesY_[size_t(layer >= 1 && layer <= LayerCount ? layer - 1 : 0)];
}

TAxisRuler* TCustomGraphPane::RulerX(int layer) const
{
    return rulersX_[size_t(layer >= 1 && layer <= LayerCount ? layer - 1 : 0)];
}

TAxisRuler* TCustomGraphPane::RulerY(int layer) const
{
    return rulersY_[size_t(layer >= 1 && layer <= LayerCount ? layer - 1 : 0)];
}

void TCustomGraphPane::SetClassDefault(int value)
{
    // Accepts only 0 .. 254.
    if (value >= 0 && value < 255)
        classDefault_ = uint8_t(value);
}

void TCustomGraphPane::ForwardTickEvents(TAxisRuler* ruler)
{
    ruler->OnScaleTickDrawn = [this](QObject*, TCanvas& canvas, DIdivaType type, double value, int x, int y) {
        if (OnScaleTickDrawn)
            OnScaleTickDrawn(this, canvas, type, value, x, y);
    };
}

void TCustomGraphPane::SetGridDx(double value)
{
    // A NaN step fails the comparison and is ignored as well.
    if (value >= -3)
        StoreAndRedraw(gridDx_, value);
}

void TCustomGraphPane::SetGridDy(double value)
{
    if (value >= -3)
        StoreAndRedraw(gridDy_, value);
}

void TCustomGraphPane::SetAllocSize(int value)
{
    if (value >= 1 && value <= 1000000)
        allocSize_ = value;
}

void TCustomGraphPane::SuppressPaint(bool suppress)
{
    // Only a change of the flag acts; turning suppression off asks for a paint immediately.
    if (suppressed_ == suppress)
        return;
    suppressed_ = suppress;
    if (!suppress)
        Paint();
}

TCustomGraphPane::TPaintHold::~TPaintHold()
{
    // Only the outermost hold does the catch-up work.
    if (--chart_.paintHolds_ > 0)
        return;
    // paintCount_ is read before the deferred Paint so the code can tell afterwards whether a full
    // paint really happened. If it did not, the moved crosshairs are drawn alone.
    const bool crossHairsMoved = std::exchange(chart_.crossHairsHeld_, false);
    const int paints = chart_.paintCount_;
    if (chart_.paintPending_) {
        chart_.paintPending_ = false;
        chart_.Paint();
    }
    // A full paint drew the crosshairs where they now are.
    if (crossHairsMoved && chart_.paintCount_ == paints)
        chart_.ShowMovedCrossHairs();
}

// The one rule for painting. Before its first showing a chart has nothing to
// show, so everything set up until then costs no paint; the first showing paints.
bool TCustomGraphPane::MayPaint() const
{
    return shownOnce_ && !isHidden() && !loading_ && !suppressed_ && paintHolds_ == 0;
}

void TCustomGraphPane::Redraw()
{
    // The frame is marked stale even without AutoRedraw, so the next paint of any kind redraws it.
    frameStale_ = true;
    if (autoRedraw_)
        Paint();
}

void TCustomGraphPane::BeginLoading()
{
    loading_ = true;
    for (int n = 1; n <= LayerCount; ++n) {
        ScaleX(n)->SetLoading(true);
        ScaleY(n)->SetLoading(true);
    }
}

void TCustomGraphPane::Loaded()
{
    // loading_ must be cleared before Paint, or MayPaint refuses the paint. The rulers take the
    // loaded scale values before the scale factors are computed from them.
    loading_ = false;
    frameStale_ = true;
    CopyScalesToRulers();
    for (int n = 1; n <= LayerCount; ++n) {
        ScaleX(n)->SetLoading(false);
        ScaleY(n)->SetLoading(false);
    }
    CalcScaleFactors();
    Paint();
}

QSize TCustomGraphPane::DataAreaSize() const
{
    // With width 280, margins 50 and 10 and no shadow, DataRight is 270 and the width is 270 - 50
    // + 1 = 221.
    return {std::max(DataRight() - marginLeft_ + 1, 0), std::max(DataBottom() - marginTop_ + 1, 0)};
}

// The device pixels of the layout's data area: where its first pixel begins up
// to where the pixel after its last begins.
TRect TCustomGraphPane::DeviceDataArea() const
{
    const QSize size = DataAreaSize();
    // Both edges go through Px, so the device width is the difference of the converted edges
    // rather than a scaled width.
    return {Px(marginLeft_), Px(marginTop_), Px(marginLeft_ + size.width()), Px(marginTop_ + size.height())};
}

void TCustomGraphPane::ResizeDataBitmap()
{
    const TRect area = DeviceDataArea();
    // At an unchanged size the bitmap keeps its pixels.
    if (area.Width() == dataBitmap_.Width() && area.Height() == dataBitmap_.Height())
        return;
    // A new size starts white, as the data area's picture until the next paint.
    dataBitmap_.SetSize(area.Width(), area.Height());
    // The white bitmap counts as the current picture, so nothing copies the control bitmap into it
    // before the next paint.
    dataBitmapCurrent_ = true;
}

void TCustomGraphPane::UseScaleOnCanvases()
{
    for (TCanvas* canvas : {&controlBitmap_.Canvas(), &dataBitmap_.Canvas(), &dataViewCanvas_})
        canvas->SetScale(PixelScale());
}

// The whole picture is composed anew, at the new size in device pixels, even
// without AutoRedraw: a picture at the old scale does not fit the control.
void TCustomGraphPane::PixelScaleChanged()
{
    // Canvases take the new scale before the bitmap is resized and the transforms are recomputed,
    // so the paint uses them consistently.
    UseScaleOnCanvases();
    frameStale_ = true;
    pictureScaleStale_ = true;
    ResizeDataBitmap();
    CalcScaleFactors();
    Paint();
}

void TCustomGraphPane::showEvent(QShowEvent*)
{
    // Later showings do not repaint; they only draw crosshairs moved while the chart was out of
    // sight.
    if (shownOnce_) {
        if (crossHairsPending_)
            RedrawCrossHairs();
        return;
    }
    // shownOnce_ is set before Paint, or MayPaint would refuse this first paint.
    shownOnce_ = true;
    Paint();
}
