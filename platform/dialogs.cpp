#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TMessageBoxHandler& Handler()
{
    static TMessageBoxHandler handler;
    return handler;
}

} // namespace

void ShowMessageBox(TMessageBoxKind kind, const QString& text)
{
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    QMessageBox box(kind == TMessageBoxKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    QApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    TMessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
