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
    dateFormat_ = new TDTLabel(this);
    dateFormat_->SetScaleDefaults();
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
    mapping_ = ::RecalcMapping(geometry_, rangeLow_, rangeHigh_, logarithmic_, mapping_);
}

void TAxisRuler::Redraw()
{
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

void TAxisRuler::SetCaption(const QString& value) { Store(caption_, value, false); }
void TAxisRuler::SetCaptionPosX(int value) { Store(captionPosX_, value, false); }
void TAxisRuler::SetCaptionPosY(int value) { Store(captionPosY_, value, false); }
void TAxisRuler::SetCaptionAlignment(TAlignment value) { Store(captionAlignment_, value, false); }
void TAxisRuler::SetCaptionAnchor(DIdivaUnitAnchor value) { Store(captionAnchor_, value, false); }
void TAxisRuler::SetColorBackGnd(TColor value) { StoreIfChanged(colorBackGnd_, value, false); }
void TAxisRuler::SetColorScale(TColor value) { StoreIfChanged(colorScale_, value, false); }
void TAxisRuler::SetDecPlaces(int value) { Store(decPlaces_, std::clamp(value, -3, 12), true); }
void TAxisRuler::SetFont(const TFont& value) { Store(font_, value, false); }
void TAxisRuler::SetFrameStyle(TFrameStyle value) { StoreIfChanged(frameStyle_, value, false); }
void TAxisRuler::SetMarginTop(int value) { Store(geometry_.MarginTop, std::max(value, 0), true); }
void TAxisRuler::SetMarginBottom(int value) { Store(geometry_.MarginBottom, std::max(value, 0), true); }
void TAxisRuler::SetMarginLeft(int value) { Store(geometry_.MarginLeft, std::max(value, 0), true); }
void TAxisRuler::SetMarginRight(int value) { Store(geometry_.MarginRight, std::max(value, 0), true); }
void TAxisRuler::SetMinTicks(int value) { Store(minTicks_, std::clamp(value, 2, 10), false); }
void TAxisRuler::SetShortTicks(bool value) { StoreIfChanged(shortTicks_, value, false); }
void TAxisRuler::SetShowBaseLine(bool value) { Store(showBaseLine_, value, false); }
void TAxisRuler::SetScaleInscript(const QString& value) { Store(scaleInscript_, value, false); }
void TAxisRuler::SetScaleType(DIdivaType value) { StoreIfChanged(geometry_.ScaleType, value, true); }
void TAxisRuler::SetTransparent(bool value) { Store(transparent_, value, false); }
void TAxisRuler::SetUserTickText(const QString& value) { Store(userTickText_, value, false); }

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
    labelType_ = value;
    if (value == ftDateTime) {
        logarithmic_ = false;
        RecalcMapping();
    } else if (value == ftTime) {
        decPlaces_ = 4;
    }
    Redraw();
}

void TAxisRuler::SetLogarithmic(bool value)
{
    const bool allowed = !value || notYetLoaded_
        || (rangeLow_ >= 1e-100 && rangeHigh_ >= 1e-100 && labelType_ != ftDateTime);
    if (allowed)
        logarithmic_ = value;
    RecalcMapping();
    Redraw();
}

void TAxisRuler::SetRangeEnd(double& end, double& otherEnd, double value)
{
    end = value;
    if (end == otherEnd)
        otherEnd = end + 1;
    RecalcMapping();
    Redraw();
}

void TAxisRuler::SetRangeLow(double value) { SetRangeEnd(rangeLow_, rangeHigh_, value); }
void TAxisRuler::SetRangeHigh(double value) { SetRangeEnd(rangeHigh_, rangeLow_, value); }

void TAxisRuler::SetVisible(bool value)
{
    visible_ = value;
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
    frameStyle_ = other->frameStyle_;
    colorBackGnd_ = other->colorBackGnd_;
    colorScale_ = other->colorScale_;
    frame_ = other->frame_;
    OnScaleTickDrawn = other->OnScaleTickDrawn;
    logarithmic_ = other->logarithmic_;
    mapping_ = other->mapping_;
    rangeHigh_ = other->rangeHigh_;
    rangeLow_ = other->rangeLow_;
    shortTicks_ = other->shortTicks_;
    minTicks_ = other->minTicks_;
    decPlaces_ = other->decPlaces_;
    showBaseLine_ = other->showBaseLine_;
    transparent_ = other->transparent_;
    labelType_ = other->labelType_;
    const auto onChange = std::move(dateFormat_->OnChange);
    dateFormat_->Assign(other->dateFormat_);
    dateFormat_->OnChange = onChange;
    geometry_.MarginTop = other->geometry_.MarginTop;
    geometry_.MarginBottom = other->geometry_.MarginBottom;
    geometry_.MarginLeft = other->geometry_.MarginLeft;
    geometry_.MarginRight = other->geometry_.MarginRight;
    captionPosX_ = other->captionPosX_;
    captionPosY_ = other->captionPosY_;
    userTickText_ = other->userTickText_;
    scaleInscript_ = other->scaleInscript_;
    tickList_ = other->tickList_;
    caption_ = other->caption_;
    captionAnchor_ = other->captionAnchor_;
    captionAlignment_ = other->captionAlignment_;
    renderTarget_ = other->renderTarget_;
    renderOffsetX_ = other->renderOffsetX_;
    renderOffsetY_ = other->renderOffsetY_;
    geometry_.ScaleType = other->geometry_.ScaleType;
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
    QWidget::setVisible(!embedded && visible_);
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
    return ::ValueToPixel(mapping_, value, logarithmic_, rangeLow_, rangeHigh_, geometry_.Width);
}

double TAxisRuler::TickValue(int n) const
{
    return n >= 1 && n <= NumTicks() ? tickList_[size_t(n - 1)] : 0;
}

void TAxisRuler::DrawScaleOf(TCanvas& canvas, int base)
{
    canvas.Brush().Style = transparent_ ? bsClear : bsSolid;
    TScaleSettings scale;
    scale.RangeLow = rangeLow_;
    scale.RangeHigh = rangeHigh_;
    scale.Horizontal = geometry_.IsHorizontal();
    scale.Logarithmic = logarithmic_;
    scale.LabelType = labelType_;
    scale.DecPlaces = decPlaces_;
    scale.MinTicks = minTicks_;
    scale.ShortTicks = shortTicks_;
    scale.UserTickText = userTickText_;
    scale.ScaleInscript = scaleInscript_;
    scale.DateFormat = dateFormat_;
    const TScaleLayout layout = LayoutScale(scale);
    tickList_ = layout.TickList();

    TScaleDrawing drawing;
    drawing.Geometry = geometry_;
    drawing.Mapping = mapping_;
    drawing.Logarithmic = logarithmic_;
    drawing.RangeLow = rangeLow_;
    drawing.RangeHigh = rangeHigh_;
    drawing.OffsetX = &canvas == renderTarget_ ? renderOffsetX_ : 0;
    drawing.OffsetY = &canvas == renderTarget_ ? renderOffsetY_ : 0;
    drawing.Caption = caption_;
    drawing.CaptionPosX = captionPosX_;
    drawing.CaptionPosY = captionPosY_;
    drawing.CaptionAlignment = captionAlignment_;
    drawing.CaptionAnchor = captionAnchor_;
    if (OnScaleTickDrawn)
        drawing.TickDrawn = [this](TCanvas& target, double value, int x, int y) {
            OnScaleTickDrawn(this, target, geometry_.ScaleType, value, x, y);
        };
    DrawScale(canvas, layout, drawing, base);
}

void TAxisRuler::DrawHorizontalScale(TCanvas& canvas, int baseY)
{
    DrawScaleOf(canvas, baseY);
}

void TAxisRuler::DrawVerticalScale(TCanvas& canvas, int baseX)
{
    DrawScaleOf(canvas, baseX);
}

void TAxisRuler::DrawScaleAndBaseLine(TCanvas& canvas, int offsetX, int offsetY)
{
    const TScaleGeometry& g = geometry_;
    canvas.Pen() = TPen{colorScale_, 1, psSolid, pmCopy};
    canvas.Font() = font_;
    switch (g.ScaleType) {
    case sctXB: DrawHorizontalScale(canvas, offsetY + g.Height - g.MarginBottom - 1); break;
    case sctXT: DrawHorizontalScale(canvas, offsetY + g.MarginTop); break;
    case sctYL: DrawVerticalScale(canvas, offsetX + g.MarginLeft); break;
    case sctYR: DrawVerticalScale(canvas, offsetX + g.Width - g.MarginRight - 1); break;
    }
    if (!showBaseLine_)
        return;
    canvas.Pen() = TPen{colorScale_, 1, psSolid, pmCopy};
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
    if (!visible_ || loading_ || paintLocked_)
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
    target.Font() = font_;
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
