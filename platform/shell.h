#pragma once

#include <QtCore/qstring.h>
#include <functional>

// Opening an address with the desktop's default handler goes through here, so
// that tests can replace it and no test starts a browser.
using TUrlOpener = std::function<void(const QString& address)>;

// Hands a web (http, https) or mail (mailto) address, unchanged, to the
// desktop's default handler; its result is not examined. An address of any
// other scheme is refused with an information box that names the scheme, and
// one without a scheme opens nothing.
void ShellOpen(const QString& address);
// Replaces the opener (an empty one restores the desktop's); returns the previous one.
TUrlOpener SetUrlOpener(TUrlOpener opener);

// Shows the busy cursor on `widget` (or, without one, over the whole
// application), lets pending events run, opens the address and puts the cursor back.
void ShellOpenWithBusyCursor(const QString& address, class QWidget* widget = nullptr);
