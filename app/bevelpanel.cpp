/*
 * Paints the panel from an off-screen bitmap the size of the widget, redrawn on each paint: filled
 * with the face colour, framed with the engraved bevel, then copied to the widget in one
 * drawImage.
 */
#include "app/bevelpanel.h"

#include "charting/drawframe.h"

#include <QPainter>

TBevelPanel::TBevelPanel(QWidget* parent) : QWidget(parent)
{
    // The picture covers every pixel of the widget, so Qt need not clear the background before
    // each paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

const QImage& TBevelPanel::Picture()
{
    // The bitmap is resized only when the widget's size has changed; otherwise it is drawn over
    // again as it is.
    if (picture_.Width() != width() || picture_.Height() != height())
        picture_.SetSize(width(), height());
    TCanvas& canvas = picture_.Canvas();
    canvas.Brush() = {clBtnFace, bsSolid};
    canvas.FillRect({0, 0, width(), height()});
    // Engraved is exactly a lowered outer ring around a raised inner one.
    DrawFrame(canvas, fsEngraved, 0, 0, width() - 1, height() - 1, clBtnHighlight, clBtnFace, clBtnShadow,
              cl3DDkShadow, clBlack);
    return picture_.Image();
}

void TBevelPanel::paintEvent(QPaintEvent*)
{
    QPainter(this).drawImage(0, 0, Picture());
}
