/*
 * Keeps per-control text sources in a map keyed by the control, which TAccessibleWidget::text
 * reads first before falling back to Qt's own text. NotifyAccessibleTextsChanged works the source
 * out only while a reader listens, and sends NameChanged or DescriptionChanged only for texts that
 * differ from the last ones told. A control's entry goes when the control is destroyed.
 */
#include "platform/accessiblewidget.h"

#include <QWidget>
#include <unordered_map>

namespace {

struct TSourcedTexts {
    TAccessibleTextSource source;
    // What a listening reader was last told; null once no reader listens, so
    // that one who comes is told every text again at the next change.
    QString toldName;
    QString toldDescription;
};

// Never destroyed: a control may outlive the program's static objects.
std::unordered_map<const QObject*, TSourcedTexts>& Sourced()
{
    static auto* sourced = new std::unordered_map<const QObject*, TSourcedTexts>;
    return *sourced;
}

void Tell(QWidget* control, const TSourcedTexts& sourced, QAccessible::Text kind, QString& told)
{
    const QString text = sourced.source(kind);
    // A null text is left to the control's own text and is not announced.
    if (text.isNull() || text == told)
        return;
    told = text;
    QAccessibleEvent event(control, kind == QAccessible::Name ? QAccessible::NameChanged : QAccessible::DescriptionChanged);
    QAccessible::updateAccessibility(&event);
}

} // namespace

void SetAccessibleTextSource(QWidget* control, TAccessibleTextSource source)
{
    auto& sourced = Sourced();
    if (!source) {
        sourced.erase(control);
        return;
    }
    // Connected only for the first source, so replacing one adds no second handler.
    if (!sourced.count(control))
        QObject::connect(control, &QObject::destroyed, [control] { Sourced().erase(control); });
    // The told texts start null, so the next notice announces each text the source gives.
    sourced[control] = {std::move(source), {}, {}};
}

void NotifyAccessibleTextsChanged(QWidget* control)
{
    const auto found = Sourced().find(control);
    if (found == Sourced().end())
        return;
    TSourcedTexts& sourced = found->second;
    if (!QAccessible::isActive()) {
        sourced.toldName = sourced.toldDescription = QString();
        return;
    }
    Tell(control, sourced, QAccessible::Name, sourced.toldName);
    Tell(control, sourced, QAccessible::Description, sourced.toldDescription);
}

QString TAccessibleWidget::text(QAccessible::Text kind) const
{
    if (const auto found = Sourced().find(object()); found != Sourced().end()) {
        QString given = found->second.source(kind);
        if (!given.isNull())
            return given;
    }
    return QAccessibleWidget::text(kind);
}
