#pragma once

#include <QtCore/qstring.h>
#include <functional>

// Information and message boxes go through here, so that tests can replace them
// and no test blocks on a modal box.
using TInformationBoxHandler = std::function<void(const QString& text)>;

// An information box with the text and an OK button.
void ShowInformationBox(const QString& text);
// Replaces the box for the rest of the program (or restores it with an empty handler);
// returns the handler that was in place.
TInformationBoxHandler SetInformationBoxHandler(TInformationBoxHandler handler);
