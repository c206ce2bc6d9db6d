#pragma once

#include <stdexcept>
#include <string>

class QObject;

// The platform's conversion error, raised when an object cannot take over the
// settings of an object of another class.
class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raises "Cannot assign a <source class> to a <destination class>".
[[noreturn]] void RaiseAssignError(const QObject* source, const QObject* destination);
