#include "charting/axisruler.h"

#include "charting/drawframe.h"
#include "charting/dtlabel.h"
#include "charting/scaledrawing.h"
#include "charting/scaleticks.h"
#include "platform/errors.h"

#include <QPainter>
#include <algorithm>

TAxisRuler::TAxisRuler(QWidget* parent) : QWidget(parent), surfaceCanvas_(&surface_)
{
    // Painting stays locked until every default is in place.
    dateFormat_ = new TDTLabel(style_.DateFormat, this);
    dateFormat_->OnChange = [this](QObject*) { Redraw(); };
    resize(400, 400);
    geometry_ = CurrentGeometry();
    RecalcMapping();
    paintLocked_ = false;
}

TAxisRuler::~TAxisRuler() = default;

TScaleGeometry TAxisRuler::CurrentGeometry() const
{
    TScaleGeometry g = geometry_;
    g.Width = width();
    g.Height = height();
    return g;
}

void TAxisRuler::RecalcMapping()
{
    if (loading_)
        return;
    geometry_ = CurrentGeometry();
    mapping_ = ::RecalcMapping(geometry_, style_.RangeLow, style_.RangeHigh, style_.Logarithmic, mapping_);
}

void TAxisRuler::Redraw()
{
    ++revision_;
    // Transparent standalone rulers are composed at once too: the widget shows
    // its image over the parent, which paints its own background first anyway.
    Paint();
}

template <class T> void TAxisRuler::Store(T& field, const T& value, bool recalculate)
{
    field = value;
    if (recalculate)
        RecalcMapping();
    Redraw();
}

template <class T> void TAxisRuler::StoreIfChanged(T& field, const T& value, bool recalculate)
{
    if (field != value)
        Store(field, value, recalculate);
}

void TAxisRuler::SetColorBackGnd(TColor value) { StoreIfChanged(colorBackGnd_, value, false); }
void TAxisRuler::SetFrameStyle(TFrameStyle value) { StoreIfChanged(frameStyle_, value, false); }
void TAxisRuler::SetMarginTop(int value) { Store(geometry_.MarginTop, std::max(value, 0), true); }
void TAxisRuler::SetMarginBottom(int value) { Store(geometry_.MarginBottom, std::max(value, 0), true); }
void TAxisRuler::SetMarginLeft(int value) { Store(geometry_.MarginLeft, std::max(value, 0), true); }
void TAxisRuler::SetMarginRight(int value) { Store(geometry_.MarginRight, std::max(value, 0), true); }
void TAxisRuler::SetMinTicks(int value) { Store(style_.MinTicks, std::clamp(value, 2, 10), false); }
void TAxisRuler::SetShowBaseLine(bool value) { Store(showBaseLine_, value, false); }
void TAxisRuler::SetScaleType(DIdivaType value) { StoreIfChanged(geometry_.ScaleType, value, true); }
void TAxisRuler::SetTransparent(bool value) { Store(transparent_, value, false); }

void TAxisRuler::SetColorScheme(TColorScheme value)
{
    if (frame_.Set(value))
        Redraw();
}

void TAxisRuler::SetDateFormat(const TDTLabel* value)
{
    if (value && value != dateFormat_)
        dateFormat_->Assign(value); // its OnChange redraws
}

void TAxisRuler::SetLabelType(TFigType value)
{
    ApplyLabelType(style_, value);
    if (value == ftDateTime)
        RecalcMapping();
    Redraw();
}

void TAxisRuler::SetLogarithmic(bool value)
{
    if (!value || notYetLoaded_ || LogarithmicAllowed(style_))
        style_.Logarithmic = value;
    RecalcMapping();
    Redraw();
}

void TAxisRuler::SetRangeEnd(double TAxisStyle::*end, double TAxisStyle::*otherEnd, double value)
{
    style_.*end = value;
    if (style_.*end == style_.*otherEnd)
        style_.*otherEnd = value + 1;
    RecalcMapping();
    Redraw();
}

void TAxisRuler::SetRangeLow(double value) { SetRangeEnd(&TAxisStyle::RangeLow, &TAxisStyle::RangeHigh, value); }
void TAxisRuler::SetRangeHigh(double value) { SetRangeEnd(&TAxisStyle::RangeHigh, &TAxisStyle::RangeLow, value); }

TAxisStyle TAxisRuler::WithRulerRules(TAxisStyle value) const
{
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
    if (ruled == style_)
        return false;
    const bool visibilityChanged = ruled.Visible != style_.Visible;
    style_ = ruled;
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
    style_ = other->style_;
    style_.Font = font;
    style_.Visible = visible;
    frameStyle_ = other->frameStyle_;
    colorBackGnd_ = other->colorBackGnd_;
    frame_ = other->frame_;
    OnScaleTickDrawn = other->OnScaleTickDrawn;
    mapping_ = other->mapping_;
    showBaseLine_ = other->showBaseLine_;
    transparent_ = other->transparent_;
    geometry_.MarginTop = other->geometry_.MarginTop;
    geometry_.MarginBottom = other->geometry_.MarginBottom;
    geometry_.MarginLeft = other->geometry_.MarginLeft;
    geometry_.MarginRight = other->geometry_.MarginRight;
    geometry_.ScaleType = other->geometry_.ScaleType;
    tickList_ = other->tickList_;
    renderTarget_ = other->renderTarget_;
    renderOffsetX_ = other->renderOffsetX_;
    renderOffsetY_ = other->renderOffsetY_;
    paintLocked_ = other->paintLocked_;
    Redraw();
}

void TAxisRuler::SetPaintLock(bool locked)
{
    paintLocked_ = locked;
    if (!locked)
        Redraw();
}

void TAxisRuler::PaintNow()
{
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
    renderTarget_ = canvas;
    renderOffsetX_ = offsetX;
    renderOffsetY_ = offsetY;
}

int TAxisRuler::ValueToPixel(double value) const
{
    return ::ValueToPixel(mapping_, value, style_.Logarithmic, style_.RangeLow, style_.RangeHigh, geometry_.Width);
}

double TAxisRuler::TickValue(int n) const
{
    return n >= 1 && n <= NumTicks() ? tickList_[size_t(n - 1)] : 0;
}

void TAxisRuler::DrawScaleOf(TCanvas& canvas, int base)
{
    canvas.Brush().Style = transparent_ ? bsClear : bsSolid;
    TScaleSettings scale{style_};
    scale.Horizontal = geometry_.IsHorizontal();
    const TScaleLayout layout = LayoutScale(scale);
    tickList_ = layout.TickList();

    TScaleDrawing drawing;
    drawing.Geometry = geometry_;
    drawing.Mapping = mapping_;
    drawing.OffsetX = &canvas == renderTarget_ ? renderOffsetX_ : 0;
    drawing.OffsetY = &canvas == renderTarget_ ? renderOffsetY_ : 0;
    if (OnScaleTickDrawn)
        drawing.TickDrawn = [this](TCanvas& target, double value, int x, int y) {
            OnScaleTickDrawn(this, target, geometry_.ScaleType, value, x, y);
        };
    DrawScale(canvas, style_, layout, drawing, base);
}

void TAxisRuler::DrawScaleAndBaseLine(TCanvas& canvas, int offsetX, int offsetY)
{
    const TScaleGeometry& g = geometry_;
    canvas.Pen() = TPen{style_.ColorScale, 1, psSolid, pmCopy};
    canvas.Font() = style_.Font;
    switch (g.ScaleType) {
    case sctXB: DrawScaleOf(canvas, offsetY + g.Height - g.MarginBottom - 1); break;
    case sctXT: DrawScaleOf(canvas, offsetY + g.MarginTop); break;
    case sctYL: DrawScaleOf(canvas, offsetX + g.MarginLeft); break;
    case sctYR: DrawScaleOf(canvas, offsetX + g.Width - g.MarginRight - 1); break;
    }
    if (!showBaseLine_)
        return;
    canvas.Pen() = TPen{style_.ColorScale, 1, psSolid, pmCopy};
    if (g.IsHorizontal()) {
        const int y = offsetY + (g.ScaleType == sctXB ? g.Height - g.MarginBottom - 1 : g.MarginTop);
        canvas.MoveTo(offsetX + g.MarginLeft, y);
        canvas.LineTo(offsetX + g.Width - g.MarginRight - 1, y);
    } else {
        const int x = offsetX + (g.ScaleType == sctYL ? g.MarginLeft : g.Width - g.MarginRight - 1);
        canvas.MoveTo(x, offsetY + g.MarginTop);
        canvas.LineTo(x, offsetY + g.Height - g.MarginBottom - 1);
    }
}

void TAxisRuler::Paint()
{
    if (!style_.Visible || loading_ || paintLocked_)
        return;
    geometry_ = CurrentGeometry();
    const bool ownImage = renderTarget_ == nullptr;
    if (ownImage && (surface_.width() != width() || surface_.height() != height())) {
        surface_ = QImage(std::max(width(), 1), std::max(height(), 1), QImage::Format_ARGB32_Premultiplied);
        surfaceCanvas_.SetImage(&surface_);
    }
    TCanvas& target = ownImage ? surfaceCanvas_ : *renderTarget_;
    const int offsetX = ownImage ? 0 : renderOffsetX_;
    const int offsetY = ownImage ? 0 : renderOffsetY_;
    target.Font() = style_.Font;
    if (OnBeforeScaleRendered)
        OnBeforeScaleRendered(this, target);

    if (transparent_) {
        if (ownImage)
            surface_.fill(Qt::transparent);
        DrawScaleAndBaseLine(target, offsetX, offsetY);
        if (OnAfterScaleRendered)
            OnAfterScaleRendered(this, target);
    } else {
        opaqueImage_.SetSize(width(), height());
        TCanvas& canvas = opaqueImage_.Canvas();
        canvas.Pen() = TPen{colorBackGnd_, 1, psSolid, pmCopy};
        canvas.Brush() = TBrush{colorBackGnd_, bsSolid};
        canvas.Rectangle(0, 0, width(), height());
        DrawScaleAndBaseLine(canvas, 0, 0);
        if (OnAfterScaleRendered)
            OnAfterScaleRendered(this, canvas);
        DrawFrame(canvas, frameStyle_, 0, 0, width() - 1, height() - 1, frame_.Highlight, clSilver,
                  frame_.Shadow, FrameDarkColor(), FrameDarkColor());
        target.Draw(offsetX, offsetY, opaqueImage_);
    }
    ++paintCount_;
    if (ownImage)
        update();
}

void TAxisRuler::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(0, 0, surface_);
}
