#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

// A runtime folder of the test's own (mode 0700, as the message windows
// require), set as XDG_RUNTIME_DIR for this process and the ones it starts, so
// that tests running side by side never meet each other's windows and locks.
struct TRuntimeFolder {
    QTemporaryDir folder;

    TRuntimeFolder()
    {
        chmod(QFile::encodeName(folder.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
    }
    QString path() const { return folder.path(); }
    QString filePath(const QString& name) const { return folder.filePath(name); }
};
