#pragma once

#include <QString>
#include <QStringList>

// What the command line asks the program to do.
struct TCommandLine {
    enum Mode { Window, Table, Snapshot, AboutSnapshot, Help, Error };
    Mode Action = Window;
    int Function = 1;      // --table F, or --function F for a snapshot
    int Width = 50;        // --width W
    int Tab = 1;           // --tab 1|2
    QString SnapshotFile;  // --snapshot or --about-snapshot FILE.png
    QString LanguageFile;  // --language-file FILE.itl
    QString Message;       // what is wrong, for Error
};

// quadrilo [--table F | --snapshot FILE.png [--function F] [--width W] [--tab 1|2]
//           | --about-snapshot FILE.png | --help] [--language-file FILE.itl]
// Each option at most once; "/serverhandle=..." arguments belong to the host link.
TCommandLine ParseCommandLine(const QStringList& arguments);

extern const char* const CommandLineUsage;
