#pragma once

#include "platform/pixelscale.h"

#include <QImage>
#include <QWidget>

// A control that composes its own picture, in device pixels: at the device
// pixel ratio of its screen, followed when the control comes to a screen of
// another ratio, or at a ratio set for a picture. PixelScale() is the one place
// that knows the scale of the control; the control hands it to the canvases it
// draws on, and everything drawn there takes it from the canvas.
class TScaledControl : public QWidget {
    Q_OBJECT

public:
    explicit TScaledControl(QWidget* parent = nullptr);

    const TPixelScale& PixelScale() const { return scale_; }
    // The control's size in device pixels at its scale.
    QSize DeviceSize() const { return {scale_.Px(width()), scale_.Px(height())}; }
    // A ratio to draw at whatever the screen (pictures at a given scale, tests);
    // 0, not a number or a ratio not above 0 follows the screen again.
    double PixelRatio() const { return fixedRatio_; }
    void SetPixelRatio(double ratio);

protected:
    // Composes the picture again at the new PixelScale(), or when the control
    // shows after changes it could not draw while hidden.
    virtual void PixelScaleChanged() = 0;
    // A change came while the control was hidden and was not drawn: the
    // picture is composed again when the control next shows.
    void ComposeWhenShown() { composeWhenShown_ = true; }
    // The composed picture that paintEvent shows.
    virtual const QImage& Picture() const = 0;

    // Notices a new screen or ratio.
    bool event(QEvent* event) override;
    // Shows the picture; it is composed again first when the ratio changed
    // without notice (a control moved into a window on another screen).
    void paintEvent(QPaintEvent* event) override;

private:
    // Takes the ratio to draw at now; true when the scale changed.
    bool RefreshScale();

    TPixelScale scale_;
    double fixedRatio_ = 0;
    bool composeWhenShown_ = false;
};
