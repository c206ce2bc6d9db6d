#include "app/aboutbox.h"
#include "app/application.h"
#include "app/commandline.h"
#include "app/mainfrm.h"
#include "app/tablecommand.h"

#include <QApplication>
#include <QPixmap>
#include <QTabWidget>
#include <QTextStream>

namespace {

// Until the start-up sequence fills it in from the dictionary, the About box
// shows the program's own name and version with the English texts.
void FillAboutBox(TFrmAbout& about)
{
    about.SetProgramTexts(QStringLiteral("Quadrilo"), QStringLiteral("Version 1.0"), QString());
    about.HomePageURL = QStringLiteral("https://quadrilo.org/");
}

int Snapshot(const TCommandLine& command, QTextStream& err)
{
    TFrmAbout about;
    FillAboutBox(about);
    TForm1 form(&about);
    form.Preset(command.Function, command.Width);
    form.show();
    form.PageControl1->setCurrentIndex(command.Tab - 1);
    QApplication::processEvents();
    if (!form.grab().save(command.SnapshotFile, "PNG")) {
        err << "quadrilo: cannot write \"" << command.SnapshotFile << "\"\n";
        return 1;
    }
    return 0;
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
    // A snapshot needs no display.
    if (command.Action == TCommandLine::Snapshot && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quadrilo"));
    if (command.Action == TCommandLine::Snapshot)
        return Snapshot(command, err);
    TFrmAbout about;
    FillAboutBox(about);
    TForm1 form(&about);
    form.show();
    return application.exec();
}
