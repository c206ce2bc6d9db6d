#include "app/application.h"

#include "platform/dialogs.h"

#include <exception>

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& error) {
        ShowMessageBox(TMessageBoxKind::Error, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowMessageBox(TMessageBoxKind::Error, QStringLiteral("An unknown error occurred."));
    }
    return false;
}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    return DeliverGuarded([&] { return QApplication::notify(receiver, event); });
}
