/*
 * Draws a numeric panel into a picture in device pixels: a framed value field, with optional texts
 * to its left and right. Setters store a changed value and repaint everything, while SetValue
 * repaints only the value. A full Paint keeps a copy of the picture taken before the value is
 * drawn. A value-only paint restores the value's clip from that copy and draws the new text, as
 * long as size and scale still match.
 */
#include "widgets/numpanel.h"

#include "platform/accessibletext.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "widgets/widgetaccessibility.h"


TNumPanel::TNumPanel(QWidget* parent) : TScaledControl(parent)
{
    resize(160, 28);
    InstallWidgetAccessibility();
}

// Compares with the type's operator== and repaints in full only on a change.
template <class T> void TNumPanel::StoreAndPaint(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    Paint();
}

void TNumPanel::SetValue(double value)
{
    // 0.0 and -0.0 compare equal here, so switching between them neither stores nor repaints.
    if (!(value < value_) && !(value > value_))
        return; // equal or unordered
    value_ = value;
    // A value-only paint: everything else comes from the kept base when it still fits.
    Paint(true);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(this, value_);
        QAccessible::updateAccessibility(&event);
    }
}

void TNumPanel::SetDisplayType(TDisplay value) { StoreAndPaint(format_.DisplayType, value); }
void TNumPanel::SetComma(bool value) { StoreAndPaint(format_.Comma, value); }
void TNumPanel::SetForcePlusSign(bool value) { StoreAndPaint(format_.ForcePlusSign, value); }
void TNumPanel::SetEmpty(bool value) { StoreAndPaint(empty_, value); }
void TNumPanel::SetOverflowIndicator(const QString& value) { StoreAndPaint(format_.OverflowIndicator, value); }
void TNumPanel::SetStateText(const QString& value) { StoreAndPaint(format_.StateText, value); }
void TNumPanel::SetDTFormat(const QString& value) { StoreAndPaint(format_.DTFormat, value); }
void TNumPanel::SetLeftText(const QString& value) { StoreAndPaint(leftText_, value); }
void TNumPanel::SetRightText(const QString& value) { StoreAndPaint(rightText_, value); }
void TNumPanel::SetLeftTextAlignment(TAlignment value) { StoreAndPaint(leftTextAlignment_, value); }
void TNumPanel::SetRightTextAlignment(TAlignment value) { StoreAndPaint(rightTextAlignment_, value); }
void TNumPanel::SetAlignment(TAlignment value) { StoreAndPaint(alignment_, value); }
void TNumPanel::SetLabelWidth(int value) { StoreAndPaint(labelWidth_, value); }
void TNumPanel::SetColorLabBakG(TColor value) { StoreAndPaint(colorLabBakG_, value); }
void TNumPanel::SetColorLabText(TColor value) { StoreAndPaint(colorLabText_, value); }
void TNumPanel::SetColorOutBakG(TColor value) { StoreAndPaint(colorOutBakG_, value); }
void TNumPanel::SetColorOutText(TColor value) { StoreAndPaint(colorOutText_, value); }
void TNumPanel::SetFrameStyle(TFrameStyle value) { StoreAndPaint(frameStyle_, value); }
void TNumPanel::SetFont(const TFont& value) { StoreAndPaint(font_, value); }

void TNumPanel::SetPrecision(int value)
{
    // Negative values are ignored and larger ones are held at 15; 20 stores 15.
    if (value >= 0)
        StoreAndPaint(format_.Precision, std::min(value, 15));
}

void TNumPanel::SetLeftSpace(int value)
{
    // Held at the width at this call; a later resize does not clamp it again.
    if (value >= 0)
        StoreAndPaint(leftSpace_, std::min(value, width()));
}

void TNumPanel::SetColorScheme(TColorScheme value)
{
    // Repaints only when frame_.Set returns true.
    if (frame_.Set(value))
        Paint();
}

void TNumPanel::Assign(const QObject* source)
{
    // Fields are assigned directly, not through the setters, so the one Paint at the end is the
    // only repaint, and it drops the kept base.
    const auto* other = AssignSource<TNumPanel>(source, this);
    leftSpace_ = other->leftSpace_;
    empty_ = other->empty_;
    labelWidth_ = other->labelWidth_;
    format_.Precision = other->format_.Precision;
    leftText_ = other->leftText_;
    rightText_ = other->rightText_;
    frameStyle_ = other->frameStyle_;
    alignment_ = other->alignment_;
    rightTextAlignment_ = other->rightTextAlignment_;
    leftTextAlignment_ = other->leftTextAlignment_;
    format_.OverflowIndicator = other->format_.OverflowIndicator;
    value_ = other->value_;
    format_.StateText = other->format_.StateText;
    colorLabBakG_ = other->colorLabBakG_;
    colorLabText_ = other->colorLabText_;
    colorOutBakG_ = other->colorOutBakG_;
    colorOutText_ = other->colorOutText_;
    frame_ = other->frame_;
    format_.DisplayType = other->format_.DisplayType;
    Paint();
}

void TNumPanel::resizeEvent(QResizeEvent*)
{
    // A new size never matches the kept base, so the whole picture is composed again.
    Paint();
}

// The layout's positions go through Px: the picture is in device pixels.
void TNumPanel::DrawValueField(TCanvas& canvas) const
{
    const TPixelScale& scale = PixelScale();
    // The field spans logical x from ls to ls+lw+2. The flat styles draw only its outline, and
    // fsNone draws it in the field's own colour.
    const int h = height(), ls = leftSpace_, lw = labelWidth_;
    canvas.Brush() = TBrush{colorLabBakG_, bsSolid};
    canvas.Pen() = TPen{};
    if (frameStyle_ == fsNone || frameStyle_ == fsSimple) {
        canvas.Pen().Color = frameStyle_ == fsNone ? colorLabBakG_ : frame_.Shadow;
        canvas.Rectangle(scale.Px(TRect{ls, 0, ls + lw + 2, h}));
        return;
    }
    canvas.Pen().Color = frameStyle_ == fsEmbossed ? frame_.Highlight : frame_.Shadow;
    canvas.Rectangle(scale.Px(TRect{ls, 0, ls + lw + 2, h - 1}));
    // Other styles keep a dark inner and a light outer line; fsRaised swaps them, while fsEmbossed
    // and fsEngraved use one colour for both.
    TColor inner = FrameDarkColor(), outer = frame_.Highlight;
    switch (frameStyle_) {
    case fsRaised: inner = frame_.Highlight, outer = FrameDarkColor(); break;
    case fsEmbossed: inner = outer = frame_.Shadow; break;
    case fsEngraved: inner = outer = frame_.Highlight; break;
    default: break;
    }
    auto px = [&](int x, int y) { return scale.Px(TPoint{x, y}); };
    // The inner line runs up the left edge and along the top; the outer line runs along the bottom
    // and up the right edge.
    const TPoint innerLine[] = {px(ls + 1, h - 3), px(ls + 1, 1), px(ls + lw + 1, 1)};
    const TPoint outerLine[] = {px(ls + 1, h - 1), px(ls + lw + 2, h - 1), px(ls + lw + 2, 0)};
    canvas.Pen().Color = inner;
    canvas.Polyline(innerLine);
    canvas.Pen().Color = outer;
    canvas.Polyline(outerLine);
}

void TNumPanel::Paint()
{
    Paint(false);
}

void TNumPanel::Paint(bool newValueOnly)
{
    // Anything but the value may have changed, even while hidden.
    if (!newValueOnly)
        base_ = TKeptPixels();
    // Because the base was already dropped for a full paint, a paint made later cannot reuse an
    // outdated one.
    if (isHidden()) {
        ComposeWhenShown();
        return;
    }
    const TPixelScale& scale = PixelScale();
    const QSize size = DeviceSize();
    const int w = size.width(), h = size.height(), ls = leftSpace_, lw = labelWidth_;
    image_.SetSize(w, h);
    TCanvas& canvas = image_.Canvas();
    canvas.SetScale(scale);
    canvas.Font() = font_;
    // One line height for every text, measured with tall and deep characters.
    static const QString measure =
        QStringLiteral("(8g]}") + Win1252ToChar(0xDC) + Win1252ToChar(0xC4) + Win1252ToChar(0xA7);
    // This shortcut needs a base at this device size and scale; without one, even a value-only
    // paint composes everything.
    if (newValueOnly && base_.Picture().size() == QSize(w, h) && baseScale_ == scale) {
        // The value draws only inside its clip rectangle: everywhere else the
        // picture is still the base.
        base_.RestoreArea(*canvas.Image(), ValueClip());
        PaintValue(canvas, baseTextTop_);
        return;
    }
    // Centres the line vertically; with a device height of 28 and a text height of 16, y is 6, and
    // the shortcut reuses that y.
    const int y = (h - canvas.TextHeight(measure)) / 2;

    canvas.Pen() = TPen{colorOutBakG_, 1, psSolid, pmCopy};
    canvas.Brush() = TBrush{colorOutBakG_, bsSolid};
    canvas.Rectangle(0, 0, w, h);
    canvas.Font().Color = colorOutText_;
    canvas.Brush().Style = bsClear;
    if (!leftText_.isEmpty()) {
        const int tw = canvas.TextWidth(leftText_);
        // Left text starts 7 logical pixels in, ends 5 before the field, or is centred in
        // leftSpace_; with ls 40, scale 1 and width 20, centring gives x 10.
        const int x = leftTextAlignment_ == taLeftJustify ? scale.Px(7)
            : leftTextAlignment_ == taRightJustify        ? scale.Px(ls - 5) - tw
                                                          : (scale.Px(ls) - tw) / 2;
        canvas.TextOut(x, y, leftText_);
    }
    if (!rightText_.isEmpty()) {
        const int tw = canvas.TextWidth(rightText_);
        // Right text starts 7 past the field, ends 6 from the right edge, or is centred in what
        // lies right of ls+lw, shifted by one.
        const int x = rightTextAlignment_ == taLeftJustify ? scale.Px(ls + lw + 7)
            : rightTextAlignment_ == taRightJustify      ? w - tw - scale.Px(6)
                                                         : (w - scale.Px(ls + lw) - tw) / 2 + scale.Px(ls + lw + 1);
        canvas.TextOut(x, y, rightText_);
    }

    DrawValueField(canvas);
    // Kept after the frame but before the value, so restoring the value clip gives an empty field;
    // copy() keeps later drawing out of the base.
    base_ = TKeptPixels(image_.Image().copy());
    baseScale_ = scale;
    baseTextTop_ = y;
    PaintValue(canvas, y);
}

void TNumPanel::PaintValue(TCanvas& canvas, int y)
{
    const TPixelScale& scale = PixelScale();
    const int ls = leftSpace_, lw = labelWidth_;
    const QString before = displayedText_;
    displayedText_.clear();
    // An empty panel clears the shown text but is still reported and updated.
    if (!empty_) {
        QString text = NumberText(format_, value_);
        if (OnBeforeDisplay)
            OnBeforeDisplay(this, text);
        // Whether the text fits is decided as it is drawn, at this scale.
        int tw = canvas.TextWidth(text);
        // Text wider than the field less 6 pixels becomes OverflowIndicator, except in dtState.
        // The indicator is drawn whatever its width and is clipped by ValueClip.
        if (tw > scale.Px(lw - 6) && format_.DisplayType != dtState) {
            text = format_.OverflowIndicator;
            tw = canvas.TextWidth(text);
        }
        // With ls 40, lw 100, scale 1 and width 40, centring gives 40 + 30 + 2 = 72.
        const int x = alignment_ == taLeftJustify ? scale.Px(ls + 4)
            : alignment_ == taRightJustify        ? scale.Px(ls + lw - 2) - tw
                                                  : scale.Px(ls) + (scale.Px(lw) - tw) / 2 + scale.Px(2);
        canvas.Font().Color = colorLabText_;
        canvas.Brush().Style = bsClear;
        canvas.TextRect(ValueClip(), x, y, text);
        displayedText_ = text;
    }
    // A screen reader reads the value as it shows, asking when it wants to.
    NotifyTextChanged(this, before, displayedText_);
    // Counts every value paint, including the shortcut's, and asks Qt to repaint the widget.
    ++paintCount_;
    update();
}

TRect TNumPanel::ValueClip() const
{
    // The clip lies inside the frame lines (x ls+1 and ls+lw+2, rows 1 and h-1), so restoring it
    // never touches the frame.
    return PixelScale().Px(TRect{leftSpace_ + 3, 2, leftSpace_ + labelWidth_ - 1, height() - 3});
}

void TNumPanel::PixelScaleChanged()
{
    // A new scale invalidates the kept base, so the whole picture is composed again.
    Paint();
}
