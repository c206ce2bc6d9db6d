#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the program to do.
struct TCommandLine {
    enum Mode { Window, Table, Snapshot, Help, Error };
    Mode Action = Window;
    int Function = 1;      // --table F, or --function F for a snapshot
    int Width = 50;        // --width W
    int Tab = 1;           // --tab 1|2
    QString SnapshotFile;  // --snapshot FILE.png
    QString Message;       // what is wrong, for Error
};

// quadrilo [--table F | --snapshot FILE.png [--function F] [--width W] [--tab 1|2] | --help]
TCommandLine ParseCommandLine(const QStringList& arguments);

extern const char* const CommandLineUsage;
