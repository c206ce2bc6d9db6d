#pragma once

#include <QLabel>
#include <functional>

// A label that is a web link: a click with the left button, and Enter or Space
// while it has the keyboard focus, report through OnClick. The Tab key reaches
// it, it shows the keyboard focus as the style shows focus, and a screen reader
// meets it as a link that it can press.
class TLinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit TLinkLabel(const QString& text, QWidget* parent = nullptr);

    // What a click does.
    void Click();

    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
