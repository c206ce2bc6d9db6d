#pragma once

#include <QApplication>

// The application object: every event goes through DeliverGuarded.
class TApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* receiver, QEvent* event) override;
};
