#pragma once

#include <QString>
#include <stdexcept>

// The registry layer's error: a value that is there but is not what was asked for.
class ERegistryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The local-machine registry, read-only, as files: the hive is the folder named
// by $TALVERA_REGISTRY (default /etc/talvera/registry); a key is a path of
// folders below it ("\Software\Ostrel\talvera\demon", "\" or "/" between the
// names), names compared without case; a value is a file named after it that
// holds its type, a colon and its data ("sz:00000000", "dword:42"), one
// trailing line feed ignored.
QString RegistryRoot();

// The text of a value; empty when the key or the value is missing. A value of
// another type than text raises ERegistryError.
QString ReadRegistryText(const QString& key, const QString& valueName);
