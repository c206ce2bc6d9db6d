#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>

namespace {

TInformationBoxHandler& Handler()
{
    static TInformationBoxHandler handler;
    return handler;
}

} // namespace

void ShowInformationBox(const QString& text)
{
    if (Handler()) {
        Handler()(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}

TInformationBoxHandler SetInformationBoxHandler(TInformationBoxHandler handler)
{
    TInformationBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}
