/*
 * Implements a focusable QLabel that acts as a link. A left-button release inside it, or Return,
 * Enter or Space, goes through Click, which calls OnClick when it is set. A private accessible
 * interface reports the label as a linked Link whose press action calls the same Click. paintEvent
 * draws the text as a plain label does, adding a focus frame while the label has focus.
 */
#include "platform/linklabel.h"

#include "platform/accessibletext.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace {

class TAccessibleLinkLabel : public QAccessibleWidget {
public:
    explicit TAccessibleLinkLabel(TLinkLabel* label) : QAccessibleWidget(label, QAccessible::Link) {}

    QString text(QAccessible::Text kind) const override
    {
        // When no accessible name is set, the visible text serves as the name.
        QString result = QAccessibleWidget::text(kind);
        if (kind == QAccessible::Name && result.isEmpty())
            result = static_cast<TLinkLabel*>(widget())->text();
        return result;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.linked = true;
        return state;
    }
    QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
    void doAction(const QString& name) override
    {
        if (name == pressAction())
            static_cast<TLinkLabel*>(widget())->Click();
        else
            QAccessibleWidget::doAction(name);
    }
};

// Matches by class name and returns null for any other class.
QAccessibleInterface* MakeAccessibleLinkLabel(const QString& className, QObject* object)
{
    if (className == QLatin1String("TLinkLabel"))
        return new TAccessibleLinkLabel(static_cast<TLinkLabel*>(object));
    return nullptr;
}

} // namespace

TLinkLabel::TLinkLabel(const QString& text, QWidget* parent) : QLabel(text, parent)
{
    InstallAccessibleFactory(MakeAccessibleLinkLabel);
    // The keyboard reaches it; a click opens the link without taking the focus.
    setFocusPolicy(Qt::TabFocus);
}

void TLinkLabel::Click()
{
    if (OnClick)
        OnClick();
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    // Only a left-button release inside the widget counts, so moving off before releasing cancels
    // the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Click();
}

void TLinkLabel::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    // These keys activate the link without reaching QLabel; every other key keeps the label's own
    // handling.
    case Qt::Key_Space: Click(); break;
    default: QLabel::keyPressEvent(event); break;
    }
}

// A label that can take the focus lays its text out as a document, which draws
// the underline otherwise; this one draws its text as a plain label does and
// lets the focus change only the focus frame.
void TLinkLabel::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    update();
}

void TLinkLabel::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TLinkLabel::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOption option;
    option.initFrom(this);
    // TextForceLeftToRight keeps the text's order fixed whatever the layout direction; passing
    // isEnabled lets the palette grey the text when the label is disabled.
    painter.drawItemText(contentsRect(), int(alignment()) | Qt::TextForceLeftToRight, option.palette, isEnabled(), text(),
                         foregroundRole());
    if (!hasFocus())
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // The focus frame covers the contents rectangle, inside any frame or margins.
    focus.rect = contentsRect();
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}
