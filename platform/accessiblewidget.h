#pragma once

#include <QAccessibleWidget>
#include <functional>

// Texts of a control that its owner works out only when a reader asks for
// them. A text that changes with every step, such as a value with its caption,
// then costs nothing while no reader listens. A source gives a null string for
// a text it does not give, and the control's own text is read instead.
using TAccessibleTextSource = std::function<QString(QAccessible::Text kind)>;

// An empty source takes the control's away.
void SetAccessibleTextSource(QWidget* control, TAccessibleTextSource source);

// Tells a listening reader of those names and descriptions from the control's
// source that changed since it was last told; nothing is worked out while no
// reader listens.
void NotifyAccessibleTextsChanged(QWidget* control);

// A widget as a reader meets it, with the texts of its source first.
class TAccessibleWidget : public QAccessibleWidget {
public:
    explicit TAccessibleWidget(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override;
};
