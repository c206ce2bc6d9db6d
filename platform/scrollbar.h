#pragma once

#include <QScrollBar>

// A scroll bar that shows the keyboard focus, as the style shows it on other
// controls: a focus frame around its thumb. The style's own scroll bars show none.
class TScrollBar : public QScrollBar {
    Q_OBJECT

public:
    explicit TScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
