/*
 * Routes user messages through one replaceable handler held in a function-local static.
 * ShowMessageBox calls that handler when one is set; otherwise it prints to standard error on
 * screenless platforms, or else runs a modal QMessageBox. SetMessageBoxHandler swaps the handler,
 * SendBoxesToStandardError installs one that prints and exits on errors, and DeliverGuarded turns
 * an escaping exception into an error message through the same path.
 */
#include "platform/dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>

namespace {

TMessageBoxHandler& Handler()
{
    static TMessageBoxHandler handler;
    return handler;
}

} // namespace

bool BoxesCanShow()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void ShowMessageBox(TMessageBoxKind kind, const QString& text)
{
    if (Handler()) {
        Handler()(kind, text);
        return;
    }
    if (!BoxesCanShow()) {
        // With no handler and no screen, the application name prefixes the text, matching the
        // "program: text" form of the standard-error handler.
        std::fprintf(stderr, "%s: %s\n", qPrintable(QApplication::applicationName()), qPrintable(text));
        return;
    }
    QMessageBox box(kind == TMessageBoxKind::Error ? QMessageBox::Critical : QMessageBox::Information,
                    QApplication::applicationName(), text, QMessageBox::Ok);
    box.exec();
}

TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler)
{
    // The stored handler is overwritten on the next line, so after the swap only the returned
    // value holds the old one.
    TMessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

void SendBoxesToStandardError(const char* program, int errorStatus)
{
    // program is captured as a pointer, so the string it points at must stay alive for every later
    // box.
    SetMessageBoxHandler([program, errorStatus](TMessageBoxKind kind, const QString& text) {
        std::fprintf(stderr, "%s: %s\n", program, text.toLocal8Bit().constData());
        if (kind != TMessageBoxKind::Error)
            return;
        // The error may be a lack of memory, or come from deep inside a paint:
        // the program ends here, without unwinding what was under way.
        std::fflush(nullptr);
        // _Exit runs no destructors or atexit handlers, which is why all C streams are flushed
        // just before it.
        std::_Exit(errorStatus);
    });
}

bool DeliverGuarded(const std::function<bool()>& deliver)
{
    try {
        return deliver();
    } catch (const std::exception& error) {
        // Both catch paths fall through to false; the box goes through the current handler, so
        // under SendBoxesToStandardError an escaping exception ends the program.
        ShowMessageBox(TMessageBoxKind::Error, QString::fromLocal8Bit(error.what()));
    } catch (...) {
        ShowMessageBox(TMessageBoxKind::Error, QStringLiteral("An unknown error occurred."));
    }
    return false;
}
