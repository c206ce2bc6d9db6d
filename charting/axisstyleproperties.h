#pragma once

#include "charting/axisstyle.h"

// The published settings of a TAxisStyle, written once for the two classes that
// hold one: the chart's axis description and the ruler. The getters read the
// style; a setter here stores through the owner's StoreStyle, where the owner
// applies its notification. A setting with a rule of its own (a clamp, a side
// effect, a refusal) is set by a setter the owner declares itself.
// The published caption settings, first in both owners' property lists.
#define QLB_AXIS_CAPTION_PROPERTIES                                                                \
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)                                     \
    Q_PROPERTY(int CaptionPosX READ CaptionPosX WRITE SetCaptionPosX)                             \
    Q_PROPERTY(int CaptionPosY READ CaptionPosY WRITE SetCaptionPosY)                             \
    Q_PROPERTY(Gfx::TAlignment CaptionAlignment READ CaptionAlignment WRITE SetCaptionAlignment) \
    Q_PROPERTY(Qlb::DIdivaUnitAnchor CaptionAnchor READ CaptionAnchor WRITE SetCaptionAnchor)

template <class Owner> class TAxisStyleProperties {
public:
    const TAxisStyle& Style() const { return style_; }

    QString Caption() const { return style_.Caption; }
    int CaptionPosX() const { return style_.CaptionPosX; }
    int CaptionPosY() const { return style_.CaptionPosY; }
    TAlignment CaptionAlignment() const { return style_.CaptionAlignment; }
    DIdivaUnitAnchor CaptionAnchor() const { return style_.CaptionAnchor; }
    TColor ColorScale() const { return style_.ColorScale; }
    int DecPlaces() const { return style_.DecPlaces; }
    const TFont& Font() const { return style_.Font; }
    TFigType LabelType() const { return style_.LabelType; }
    bool Logarithmic() const { return style_.Logarithmic; }
    int MinTicks() const { return style_.MinTicks; }
    double RangeLow() const { return style_.RangeLow; }
    double RangeHigh() const { return style_.RangeHigh; }
    bool ShortTicks() const { return style_.ShortTicks; }
    QString ScaleInscript() const { return style_.ScaleInscript; }
    QString UserTickText() const { return style_.UserTickText; }
    bool Visible() const { return style_.Visible; }

    void SetCaption(const QString& value) { Store(&TAxisStyle::Caption, value); }
    void SetCaptionPosX(int value) { Store(&TAxisStyle::CaptionPosX, value); }
    void SetCaptionPosY(int value) { Store(&TAxisStyle::CaptionPosY, value); }
    void SetCaptionAlignment(TAlignment value) { Store(&TAxisStyle::CaptionAlignment, value); }
    void SetCaptionAnchor(DIdivaUnitAnchor value) { Store(&TAxisStyle::CaptionAnchor, value); }
    // The ruler repaints only on a change of colour or short ticks.
    void SetColorScale(TColor value) { Store(&TAxisStyle::ColorScale, value, true); }
    void SetShortTicks(bool value) { Store(&TAxisStyle::ShortTicks, value, true); }
    // Clamped to -3 .. 12.
    void SetDecPlaces(int value) { Store(&TAxisStyle::DecPlaces, value < -3 ? -3 : value > 12 ? 12 : value); }
    void SetFont(const TFont& value) { Store(&TAxisStyle::Font, value); }
    void SetScaleInscript(const QString& value) { Store(&TAxisStyle::ScaleInscript, value); }
    void SetUserTickText(const QString& value) { Store(&TAxisStyle::UserTickText, value); }

protected:
    TAxisStyle style_;

private:
    template <class T> void Store(T TAxisStyle::*field, const T& value, bool onlyIfChanged = false)
    {
        static_cast<Owner*>(this)->StoreStyle(field, value, onlyIfChanged);
    }
};
