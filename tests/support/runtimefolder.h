#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>

// A runtime folder of the test's own (mode 0700, as the message windows
// require), set as XDG_RUNTIME_DIR for this process and the ones it starts, so
// that tests running side by side never meet each other's windows and locks.
// HOME is a private folder inside it too: a program that falls back from the
// runtime folder to the home never reaches the real one.
struct TRuntimeFolder {
    QTemporaryDir folder;

    TRuntimeFolder()
    {
        chmod(QFile::encodeName(folder.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder.path()));
        QDir(folder.path()).mkdir(QStringLiteral("home"));
        qputenv("HOME", QFile::encodeName(folder.filePath(QStringLiteral("home"))));
    }
    QString path() const { return folder.path(); }
    QString filePath(const QString& name) const { return folder.filePath(name); }
};
