#include "platform/shell.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace {

TUrlOpener& Opener()
{
    static TUrlOpener opener;
    return opener;
}

} // namespace

void ShellOpen(const QString& address)
{
    if (Opener()) {
        Opener()(address);
        return;
    }
    QDesktopServices::openUrl(QUrl::fromUserInput(address));
}

TUrlOpener SetUrlOpener(TUrlOpener opener)
{
    TUrlOpener previous = std::move(Opener());
    Opener() = std::move(opener);
    return previous;
}

void ShellOpenWithBusyCursor(const QString& address, QWidget* widget)
{
    if (widget) {
        const QCursor saved = widget->cursor();
        widget->setCursor(Qt::BusyCursor);
        QApplication::processEvents();
        ShellOpen(address);
        widget->setCursor(saved);
        return;
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QApplication::processEvents();
    ShellOpen(address);
    QApplication::restoreOverrideCursor();
}
