/*
 * Keeps the control's scale in step with its screen or a fixed ratio. RefreshScale takes the ratio
 * in force and reports a change. On any such change, or on showing after ComposeWhenShown, event
 * and paintEvent call the subclass's PixelScaleChanged before the picture is painted.
 */
#include "platform/scaledcontrol.h"

#include <QEvent>
#include <QPainter>

TScaledControl::TScaledControl(QWidget* parent) : QWidget(parent), scale_(devicePixelRatioF()) {}

void TScaledControl::SetPixelRatio(double ratio)
{
    fixedRatio_ = ratio > 0 ? ratio : 0;
    if (RefreshScale())
        PixelScaleChanged();
}

bool TScaledControl::RefreshScale()
{
    const TPixelScale scale(fixedRatio_ > 0 ? fixedRatio_ : devicePixelRatioF());
    if (scale == scale_)
        return false;
    scale_ = scale;
    return true;
}

bool TScaledControl::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::ScreenChangeInternal:
    case QEvent::Show:
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    case QEvent::DevicePixelRatioChange:
#endif
        if (RefreshScale() || (event->type() == QEvent::Show && composeWhenShown_))
            PixelScaleChanged();
        // The flag is cleared on every show, after the composing it asked for.
        if (event->type() == QEvent::Show)
            composeWhenShown_ = false;
        break;
    default: break;
    }
    return QWidget::event(event);
}

void TScaledControl::paintEvent(QPaintEvent*)
{
    if (RefreshScale())
        PixelScaleChanged();
    const QImage& picture = Picture();
    QPainter painter(this);
    // A picture of the device size at ratio 1 is drawn as is; at ratio 2 a current 200x100 picture
    // fills a 100x50 control.
    const bool current = picture.size() == DeviceSize();
    if (current && scale_.IsOne()) {
        painter.drawImage(0, 0, picture);
        return;
    }
    // A current picture lands on the device pixels one to one; one composed at
    // an earlier scale (while painting was held) is stretched over the control.
    const QSizeF target = current ? QSizeF(picture.size()) / scale_.Ratio() : QSizeF(size());
    painter.drawImage(QRectF(QPointF(0, 0), target), picture);
}
