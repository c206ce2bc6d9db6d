/*
 * Keeps each owner's component list in a dynamic property holding guarded pointers; AddComponent
 * names and appends a component, Components returns the ones still alive.
 */
#include "platform/components.h"

#include <QObject>
#include <QPointer>
#include <QVariant>

namespace {

// Kept on the owner, so the list lives and dies with it.
constexpr char ComponentsProperty[] = "quadriloComponents";

using TComponentList = QList<QPointer<QObject>>;

} // namespace

void AddComponent(QObject* owner, QObject* component, const QString& name)
{
    component->setObjectName(name);
    TComponentList list = owner->property(ComponentsProperty).value<TComponentList>();
    list.append(component);
    owner->setProperty(ComponentsProperty, QVariant::fromValue(list));
}

QList<QObject*> Components(const QObject* owner)
{
    QList<QObject*> result;
    // A QPointer turns null once its object is destroyed, so deleted components drop out here and
    // the rest keep their order.
    for (const QPointer<QObject>& component : owner->property(ComponentsProperty).value<TComponentList>())
        if (component)
            result.append(component);
    return result;
}
