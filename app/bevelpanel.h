#pragma once

#include "platform/bitmap.h"

#include <QWidget>

// A panel with a lowered outer and a raised inner bevel: two one-pixel rings,
// dark over light at the top and left, light over dark at the bottom and right,
// so the panel looks cut into the dialog around its texts.
class TBevelPanel : public QWidget {
    Q_OBJECT

public:
    explicit TBevelPanel(QWidget* parent = nullptr);
    // The panel as it paints: the face with both bevels.
    const QImage& Picture();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TBitmap picture_;
};
