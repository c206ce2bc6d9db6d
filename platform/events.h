#pragma once

#include <functional>

class QObject;

// The plain change notification: the sender is the object that changed.
using TNotifyEvent = std::function<void(QObject* Sender)>;
