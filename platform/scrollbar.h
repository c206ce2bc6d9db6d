#pragma once

#include <QScrollBar>

// A scroll bar that shows the keyboard focus with a frame in its thumb, as the
// style shows focus on other controls; the style's own scroll bars show none.
class TScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit TScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
