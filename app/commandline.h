#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the command line asks the program to do.
struct TCommandLine {
    enum Mode { Window, Table, Snapshot, AboutSnapshot, Help, Error };
    Mode Action = Window;
    int Function = 1;      // --table F, or --function F for a snapshot
    int Width = 50;        // --width W
    int Tab = 1;           // --tab 1|2
    double Scale = 1;      // --scale S for the pictures: MinPictureScale .. MaxPictureScale
    // File names as the file system names them: bytes, kept as they are.
    QByteArray SnapshotFile; // --snapshot or --about-snapshot FILE.png
    QByteArray LanguageFile; // --language-file FILE.itl
    bool Host = false;       // --host: a guest of the host named by /serverhandle=
    QString Message;       // what is wrong, for Error
};

// quadrilo [--table F | --snapshot FILE.png [--function F] [--width W] [--tab 1|2] [--scale S]
//           | --about-snapshot FILE.png [--scale S] | --help] [--language-file FILE.itl | --host]
// Each option at most once; "/serverhandle=..." arguments belong to the host link.
TCommandLine ParseCommandLine(const QList<QByteArray>& arguments);
TCommandLine ParseCommandLine(const QStringList& arguments);

extern const char* const CommandLineUsage;

// How much larger than on the screen at 100 % a picture may be drawn.
constexpr double MinPictureScale = 1, MaxPictureScale = 4;
