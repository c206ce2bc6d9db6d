/*
 * Read-only text controls as a reader meets them: the name, and for DescribedByText the
 * description, fall back to Text() when the widget gives none, and the text interface serves
 * Text() as one run without caret or selection. A static set stops a factory from being installed
 * twice, and NotifyTextChanged sends a text update and then a description change.
 */
#include "platform/accessibletext.h"

#include <QSet>
#include <QWidget>
#include <algorithm>

void InstallAccessibleFactory(QAccessible::InterfaceFactory factory)
{
    // Lives for the program, so a later call with the same factory, from any control, does
    // nothing.
    static QSet<QAccessible::InterfaceFactory> installed;
    if (installed.contains(factory))
        return;
    installed.insert(factory);
    QAccessible::installFactory(factory);
}

TAccessibleStaticText::TAccessibleStaticText(QWidget* widget, TDescription description)
    : TAccessibleWidget(widget, QAccessible::StaticText), description_(description)
{
}

QString TAccessibleStaticText::text(QAccessible::Text kind) const
{
    QString result = TAccessibleWidget::text(kind);
    if (result.isEmpty()
        && (kind == QAccessible::Name || (kind == QAccessible::Description && description_ == DescribedByText)))
        result = Text();
    return result;
}

void* TAccessibleStaticText::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return TAccessibleWidget::interface_cast(type);
}

void TAccessibleStaticText::selection(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = 0;
}

QString TAccessibleStaticText::text(int startOffset, int endOffset) const
{
    const QString all = Text();
    // Example: for "abc", text(1, -1) gives "bc"; text(5, 2) clamps both offsets to 3 and gives an
    // empty string.
    startOffset = std::clamp(startOffset, 0, int(all.size()));
    // -1 asks for everything to the end.
    endOffset = endOffset < 0 ? int(all.size()) : std::clamp(endOffset, startOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

QRect TAccessibleStaticText::characterRect(int offset) const
{
    return offset >= 0 && offset < characterCount() ? rect() : QRect();
}

int TAccessibleStaticText::offsetAtPoint(const QPoint& point) const
{
    // Any point in the control maps to the first character; an empty text or a point outside gives
    // -1.
    return rect().contains(point) && characterCount() > 0 ? 0 : -1;
}

QString TAccessibleStaticText::attributes(int, int* startOffset, int* endOffset) const
{
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

void NotifyTextChanged(QObject* control, const QString& before, const QString& after)
{
    if (!QAccessible::isActive() || before == after)
        return;
    // Offset 0: the whole old text is replaced by the new.
    QAccessibleTextUpdateEvent event(control, 0, before, after);
    QAccessible::updateAccessibility(&event);
    QAccessibleEvent described(control, QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&described);
}
