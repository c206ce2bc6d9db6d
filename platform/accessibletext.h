#pragma once

#include "platform/accessiblewidget.h"

#include <QAccessible>

// Installs a factory of accessible interfaces, once however often it is asked.
// Controls ask in their constructors: after the application object exists, so
// that the factory is asked before Qt's own for the classes it knows.
void InstallAccessibleFactory(QAccessible::InterfaceFactory factory);

// A control whose content is one read-only text (a display, a label, a short
// document), as a screen reader reads it: static text with a text interface,
// no caret and no selection. Without a name of its own, its name is the text;
// a display's description is the text too, without one of its own.
class TAccessibleStaticText : public TAccessibleWidget, public QAccessibleTextInterface {
public:
    enum TDescription { NoDescription, DescribedByText };
    explicit TAccessibleStaticText(QWidget* widget, TDescription description = NoDescription);

    // The text the control shows.
    virtual QString Text() const = 0;

    QString text(QAccessible::Text kind) const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(Text().size()); }
    // The whole control: the characters are drawn, not laid out as text.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

private:
    TDescription description_;
};

// Tells assistive technology that the text of a static-text control described
// by its text changed from `before` to `after`, and so its description (nothing
// is done while no client listens).
void NotifyTextChanged(QObject* control, const QString& before, const QString& after);
