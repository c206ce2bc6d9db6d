/*
 * Routes every address opening through one replaceable opener so tests can catch it instead of the
 * desktop. ShellOpen filters by scheme, then calls the installed opener if there is one, else
 * QDesktopServices. SetUrlOpener swaps the opener and hands back the old one for restoring. The
 * busy-cursor variant wraps ShellOpen in a cursor change.
 */
#include "platform/shell.h"

#include "platform/dialogs.h"

#include <QApplication>
#include <QDesktopServices>
#include <QUrl>
#include <QWidget>

namespace {

// A function-local static, so the opener exists on first use whatever the order of static
// initialisation.
TUrlOpener& Opener()
{
    static TUrlOpener opener;
    return opener;
}

} // namespace

void ShellOpen(const QString& address)
{
    // Only web and mail addresses go to the desktop: a document's link must
    // never make one click run a local file.
    const QUrl url(address);
    // Lowered so that "HTTPS:" passes the check as "https:" does.
    const QString scheme = url.scheme().toLower();
    if (scheme.isEmpty())
        return;
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https") && scheme != QLatin1String("mailto")) {
        ShowInformationBox(QStringLiteral("The link \"%1\" is not opened: its scheme \"%2\" is neither a web (http, "
                                          "https) nor a mail (mailto) address.")
                               .arg(address, scheme));
        return;
    }
    // Only a non-empty function takes over; it gets the address text as given, not the parsed URL.
    if (Opener()) {
        Opener()(address);
        return;
    }
    QDesktopServices::openUrl(url);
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
        // Lets the busy cursor be painted before ShellOpen may block.
        QApplication::processEvents();
        ShellOpen(address);
        // Puts back the widget's own earlier cursor rather than unsetting it.
        widget->setCursor(saved);
        return;
    }
    QApplication::setOverrideCursor(Qt::BusyCursor);
    QApplication::processEvents();
    ShellOpen(address);
    QApplication::restoreOverrideCursor();
}
