#pragma once

#include <QImage>

class QWidget;

// The picture of a shown window as it looks with the mouse pointer elsewhere,
// for --snapshot and --about-snapshot: wherever the pointer happens to be (the
// offscreen platform keeps one at 10, 10) must not raise a flat button or
// light up a control's part in the picture.
QImage WindowPicture(QWidget& window);
