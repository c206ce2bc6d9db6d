/*
 * Hands every event delivery to DeliverGuarded as a callable that runs Qt's own notify, and
 * returns whatever DeliverGuarded returns.
 */
#include "app/application.h"

#include "platform/dialogs.h"

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}
