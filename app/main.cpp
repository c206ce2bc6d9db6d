#include "app/aboutbox.h"
#include "app/application.h"
#include "app/commandline.h"
#include "app/mainfrm.h"
#include "app/tablecommand.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QSaveFile>
#include <QTabWidget>
#include <QTextStream>

namespace {

// A picture is written under a temporary name and renamed when it is complete,
// so a failure never leaves a partial picture or spoils an earlier one.
bool SavePicture(const QPixmap& picture, const QString& fileName, QTextStream& err)
{
    QSaveFile file(fileName);
    if (file.open(QIODevice::WriteOnly) && picture.save(&file, "PNG") && file.commit())
        return true;
    err << "quadrilo: cannot write \"" << fileName << "\": " << file.errorString() << "\n";
    return false;
}

int Snapshot(TForm1& form, const TCommandLine& command, QTextStream& err)
{
    form.Preset(command.Function, command.Width);
    form.show();
    form.PageControl1->setCurrentIndex(command.Tab - 1);
    QApplication::processEvents();
    return SavePicture(form.grab(), command.SnapshotFile, err) ? 0 : 1;
}

int AboutSnapshot(TForm1& form, TFrmAbout& about, const TCommandLine& command, QTextStream& err)
{
    form.PrepareAboutBox();
    // The home-page label shows on every showing of the box.
    about.show();
    QApplication::processEvents();
    return SavePicture(about.grab(), command.SnapshotFile, err) ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const TCommandLine command = ParseCommandLine(arguments);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Help, errors and the table need no window system.
    switch (command.Action) {
    case TCommandLine::Help: out << CommandLineUsage; return 0;
    case TCommandLine::Error: err << "quadrilo: " << command.Message << "\n" << CommandLineUsage; return 2;
    case TCommandLine::Table: return PrintErrorTable(QString::number(command.Function), out, err);
    default: break;
    }
    if (!command.LanguageFile.isEmpty() && !(QFileInfo(command.LanguageFile).isFile() && QFileInfo(command.LanguageFile).isReadable())) {
        err << "quadrilo: cannot read the dictionary \"" << command.LanguageFile << "\"\n";
        return 2;
    }
    const bool window = command.Action == TCommandLine::Window;
    // Pictures need no display.
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrilo"));

    TForm1 form;
    TForm1::TStartOptions options;
    options.Arguments = QApplication::arguments();
    // The picture modes open no window: they neither take nor respect the
    // single-instance lock, so they work beside a running program.
    options.SingleInstance = window;
    options.ShowAbout = window;
    options.DictionaryFile = command.LanguageFile;
    try {
        // A second copy of the program ends in here, before any window exists.
        form.Load(options);
    } catch (const std::exception& error) {
        err << "quadrilo: " << error.what() << "\n";
        return 1;
    }
    TFrmAbout about;
    form.SetAboutBox(&about);
    if (command.Action == TCommandLine::Snapshot)
        return Snapshot(form, command, err);
    if (command.Action == TCommandLine::AboutSnapshot)
        return AboutSnapshot(form, about, command, err);
    form.show();
    return application.exec();
}
