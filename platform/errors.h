#pragma once

#include <QObject>
#include <stdexcept>
#include <string>

// The platform's conversion error, raised when an object cannot take over the
// settings of an object of another class.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The stream layer's error for a read that fails or runs past the end:
// "Stream read error".
class EReadError : public std::runtime_error {
public:
    EReadError() : std::runtime_error("Stream read error") {}
};

// Raises "Cannot assign a <source class> to a <destination class>".
[[noreturn]] void RaiseAssignError(const QObject* source, const QObject* destination);

// The source of an Assign, as the class that can take its settings over; a
// source of any other class raises EConvertError.
template <class T> const T* AssignSource(const QObject* source, const QObject* destination)
{
    const T* typed = qobject_cast<const T*>(source);
    if (!typed)
        RaiseAssignError(source, destination);
    return typed;
}
