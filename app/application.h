#pragma once

#include <QApplication>
#include <functional>

// Runs one delivery of an event. An exception that escapes it is shown in an
// error box and the event counts as not handled, so the program goes on.
bool DeliverGuarded(const std::function<bool()>& deliver);

// The application object: every event goes through DeliverGuarded.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
