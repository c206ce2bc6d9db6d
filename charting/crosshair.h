#pragma once

#include "charting/qlbtypes.h"
#include "platform/events.h"
#include "platform/graphicstypes.h"

#include <QObject>

// One crosshair of a chart: a horizontal and/or vertical line through a point
// given in the world coordinates of one chart layer.
class TCrossHair : public QObject {
    Q_OBJECT
    Q_PROPERTY(double PosX READ PosX WRITE SetPosX)
    Q_PROPERTY(double PosY READ PosY WRITE SetPosY)
    Q_PROPERTY(TColor Color READ Color WRITE SetColor)
    Q_PROPERTY(Qlb::TCrossHMode Mode READ Mode WRITE SetMode)
    Q_PROPERTY(Gfx::TPenStyle LineType READ LineType WRITE SetLineType)
    Q_PROPERTY(int LineWid READ LineWid WRITE SetLineWid)
    Q_PROPERTY(int Layer READ Layer WRITE SetLayer)

public:
    explicit TCrossHair(QObject* parent = nullptr);

    double PosX() const { return posX_; }
    double PosY() const { return posY_; }
    TColor Color() const { return color_; }
    TCrossHMode Mode() const { return mode_; }
    TPenStyle LineType() const { return lineType_; }
    int LineWid() const { return lineWid_; }
    int Layer() const { return layer_; }

    // Every setter stores and notifies, even when the value is the same.
    void SetPosX(double value);
    void SetPosY(double value);
    void SetColor(TColor value);
    void SetMode(TCrossHMode value);
    void SetLineType(TPenStyle value);
    void SetLineWid(int value);
    // Clamped to the layers 1 .. 16.
    void SetLayer(int value);

    // Stores the x position without notifying: for a chart that moves the
    // crosshair on its own fast path instead of repainting.
    void StorePosX(double value) { posX_ = value; }

    // Takes over the settings of another crosshair; any other class raises EConvertError.
    void Assign(const QObject* source);

    TNotifyEvent OnChange;

private:
    template <class T> void Store(T& field, const T& value);
    void Changed();

    double posX_ = 0;
    double posY_ = 0;
    TColor color_ = clBlack;
    TCrossHMode mode_ = chOff;
    TPenStyle lineType_ = psSolid;
    int lineWid_ = 1;
    int layer_ = 1;
};
