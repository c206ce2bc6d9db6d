#pragma once

#include <QtCore/qstring.h>
#include <functional>

// Message boxes go through here, so that tests can replace them and no test
// blocks on a modal box.
enum class TMessageBoxKind { Information, Error };
using TMessageBoxHandler = std::function<void(TMessageBoxKind kind, const QString& text)>;

// A modal box with the text and an OK button. Where no box can be seen or
// closed, the text goes to standard error instead (see BoxesCanShow).
void ShowMessageBox(TMessageBoxKind kind, const QString& text);
// Whether a modal box can be seen and closed: not on the platforms without a
// screen (offscreen, minimal), where a box would wait for ever.
bool BoxesCanShow();
inline void ShowInformationBox(const QString& text)
{
    ShowMessageBox(TMessageBoxKind::Information, text);
}
// Replaces the boxes for the rest of the program (an empty handler restores
// them); returns the handler that was in place.
TMessageBoxHandler SetMessageBoxHandler(TMessageBoxHandler handler);

// For a program that shows no window: from now on a box's text goes to
// standard error after "program: ", and an error box ends the program at once
// with errorStatus, so that nothing waits for a box that nobody can close.
void SendBoxesToStandardError(const char* program, int errorStatus);

// Runs one delivery of an event. An exception that escapes it is shown in an
// error box and the event counts as not handled, so the program goes on.
bool DeliverGuarded(const std::function<bool()>& deliver);
