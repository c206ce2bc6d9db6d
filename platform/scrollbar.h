#pragma once

#include <QScrollBar>

// A scroll bar that shows the keyboard focus with a frame in its thumb, as the
// style shows focus on other controls; the style's own scroll bars show none.
// A screen reader meets it as Qt's scroll bar, with the texts of its source
// (see accessiblewidget.h) when its owner gives one.
class TScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit TScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
