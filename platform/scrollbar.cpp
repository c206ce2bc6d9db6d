#include "platform/scrollbar.h"

#include "platform/accessibletext.h"

#include <QPainter>
#include <QStyleOptionSlider>

namespace {

// A scroll bar as Qt's own interface shows it, with the texts of a source that
// its owner may give: the value a reader can read and set, in the bar's steps.
class TAccessibleScrollBar : public TAccessibleWidget, public QAccessibleValueInterface {
public:
    explicit TAccessibleScrollBar(QScrollBar* bar) : TAccessibleWidget(bar, QAccessible::ScrollBar)
    {
        addControllingSignal(QStringLiteral("valueChanged(int)"));
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return TAccessibleWidget::interface_cast(type);
    }
    QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? QString::number(Bar()->value()) : TAccessibleWidget::text(kind);
    }

    QVariant currentValue() const override { return Bar()->value(); }
    void setCurrentValue(const QVariant& value) override { Bar()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return Bar()->maximum(); }
    QVariant minimumValue() const override { return Bar()->minimum(); }
    QVariant minimumStepSize() const override { return Bar()->singleStep(); }

private:
    QScrollBar* Bar() const { return static_cast<QScrollBar*>(widget()); }
};

QAccessibleInterface* MakeAccessibleScrollBar(const QString& className, QObject* object)
{
    if (className == QLatin1String("TScrollBar"))
        return new TAccessibleScrollBar(static_cast<QScrollBar*>(object));
    return nullptr;
}

} // namespace

TScrollBar::TScrollBar(Qt::Orientation orientation, QWidget* parent) : QScrollBar(orientation, parent)
{
    InstallAccessibleFactory(MakeAccessibleScrollBar);
}

// The frame goes where the style puts focus frames on other controls, once the
// keyboard is in use: a line of the selection colour, inside the thumb.
void TScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus() || !window()->testAttribute(Qt::WA_KeyboardFocusChange))
        return;
    QStyleOptionSlider bar;
    initStyleOption(&bar);
    const QRect thumb = style()->subControlRect(QStyle::CC_ScrollBar, &bar, QStyle::SC_ScrollBarSlider, this);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Highlight));
    painter.drawRect(thumb.adjusted(2, 2, -3, -3));
}
