#pragma once

#include "charting/qlbtypes.h"
#include "platform/events.h"
#include "platform/graphicstypes.h"

#include <QObject>
#include <QString>

// A text label of a chart: a caption anchored at a point in pixels or in the
// world coordinates of one layer, with its decoration. How it is drawn is the
// chart's business.
class TCustomTextLabel : public QObject {
    Q_OBJECT
    Q_PROPERTY(double PosX READ PosX WRITE SetPosX)
    Q_PROPERTY(double PosY READ PosY WRITE SetPosY)
    Q_PROPERTY(int Layer READ Layer WRITE SetLayer)
    Q_PROPERTY(int ShadowDx READ ShadowDx WRITE SetShadowDx)
    Q_PROPERTY(int ShadowDy READ ShadowDy WRITE SetShadowDy)
    Q_PROPERTY(TColor ColorShadow READ ColorShadow WRITE SetColorShadow)
    Q_PROPERTY(Gfx::TAlignment Alignment READ Alignment WRITE SetAlignment)
    Q_PROPERTY(Qlb::TVerticalAlignment VerticalAlignment READ VerticalAlignment WRITE SetVerticalAlignment)
    Q_PROPERTY(Qlb::TTxtLblAttachMode AttachToData READ AttachToData WRITE SetAttachToData)
    Q_PROPERTY(TColor ColorBkg READ ColorBkg WRITE SetColorBkg)
    Q_PROPERTY(TColor ColorBorder READ ColorBorder WRITE SetColorBorder)
    Q_PROPERTY(bool Transparent READ Transparent WRITE SetTransparent)
    Q_PROPERTY(TFont Font READ Font WRITE SetFont)
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(Qlb::TTxtLblMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)

public:
    explicit TCustomTextLabel(QObject* parent = nullptr);

    double PosX() const { return posX_; }
    double PosY() const { return posY_; }
    int Layer() const { return layer_; }
    int ShadowDx() const { return shadowDx_; }
    int ShadowDy() const { return shadowDy_; }
    TColor ColorShadow() const { return colorShadow_; }
    TAlignment Alignment() const { return alignment_; }
    TVerticalAlignment VerticalAlignment() const { return verticalAlignment_; }
    TTxtLblAttachMode AttachToData() const { return attachToData_; }
    TColor ColorBkg() const { return colorBkg_; }
    TColor ColorBorder() const { return colorBorder_; }
    bool Transparent() const { return transparent_; }
    const TFont& Font() const { return font_; }
    QString Caption() const { return caption_; }
    TTxtLblMode Mode() const { return mode_; }
    bool Visible() const { return visible_; }

    // Every setter stores and notifies, even when the value is the same, except
    // SetLayer, which ignores a layer outside 1 .. 16.
    void SetPosX(double value);
    void SetPosY(double value);
    void SetLayer(int value);
    void SetShadowDx(int value);
    void SetShadowDy(int value);
    void SetColorShadow(TColor value);
    void SetAlignment(TAlignment value);
    void SetVerticalAlignment(TVerticalAlignment value);
    void SetAttachToData(TTxtLblAttachMode value);
    void SetColorBkg(TColor value);
    void SetColorBorder(TColor value);
    void SetTransparent(bool value);
    void SetFont(const TFont& value);
    void SetCaption(const QString& value);
    void SetMode(TTxtLblMode value);
    void SetVisible(bool value);

    // Takes over every setting of another text label; any other class raises EConvertError.
    void Assign(const QObject* source);

    TNotifyEvent OnChange;

private:
    template <class T> void Store(T& field, const T& value);

    double posX_ = 100;
    double posY_ = 10;
    int layer_ = 1;
    int shadowDx_ = 0;
    int shadowDy_ = 0;
    TColor colorShadow_ = clGray;
    TAlignment alignment_ = taCenter;
    TVerticalAlignment verticalAlignment_ = vaBottom;
    TTxtLblAttachMode attachToData_ = tlamNone;
    TColor colorBkg_ = clSilver;
    TColor colorBorder_ = clBlack;
    bool transparent_ = false;
    TFont font_;
    QString caption_;
    TTxtLblMode mode_ = tlsimple;
    bool visible_ = true;
};

// The text label as a chart publishes it.
class TTextLabel : public TCustomTextLabel {
    Q_OBJECT

public:
    using TCustomTextLabel::TCustomTextLabel;
};
