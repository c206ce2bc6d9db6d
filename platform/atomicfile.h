#pragma once

#include <QByteArray>
#include <QString>

// Writes `data` to the file at `path` (bytes, as the file system names it) under
// a temporary name in the same folder, flushes it to the disk and renames it
// over the target only when it is complete: a failure leaves no partial file
// and an earlier file as it was. False, with the reason in `error`, on failure.
bool WriteFileAtomically(const QByteArray& path, const QByteArray& data, QString& error);
