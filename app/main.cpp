#include "app/aboutbox.h"
#include "app/application.h"
#include "app/commandline.h"
#include "app/glyphs.h"
#include "app/mainfrm.h"
#include "app/tablecommand.h"
#include "app/windowpicture.h"
#include "hostlink/demonclient.h"
#include "platform/atomicfile.h"
#include "platform/dialogs.h"
#include "platform/printabletext.h"
#include "platform/writeall.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstring>

// Exit statuses: 0 done, 1 a failure while working (cannot write, no display),
// 2 bad usage.
namespace {

constexpr int Failed = 1;
constexpr int BadUsage = 2;

// Output that is lost (a full disk, a closed or full pipe) is a failure, not
// a success: the whole text is written and every write checked.
int Finish(int status, const QByteArray& output)
{
    int failure = 0;
    if (WriteAll(STDOUT_FILENO, output.constData(), output.size(), failure))
        return status;
    std::fprintf(stderr, "quadrilo: cannot write the output: %s\n", std::strerror(failure));
    return Failed;
}

extern "C" void IgnoreLostOutputSignal(int) {}

// A closed pipe (SIGPIPE) or the file-size limit (SIGXFSZ) would end the
// program by a signal; handled, the write fails with EPIPE or EFBIG instead and
// the program ends with status 1 and the reason. A handler that does nothing,
// rather than ignoring the signal, because programs started from here (the
// desktop's URL opener) get the default action back when they start.
void ReportLostOutputAsFailure()
{
    struct sigaction action {};
    action.sa_handler = IgnoreLostOutputSignal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(SIGPIPE, &action, nullptr);
    sigaction(SIGXFSZ, &action, nullptr);
}

// A picture at a scale says so in its resolution, so that it prints at the
// size of the picture at 100 %, only sharper.
bool SavePicture(QImage image, double scale, const QByteArray& fileName, QTextStream& err)
{
    image.setDotsPerMeterX(qRound(image.dotsPerMeterX() * scale));
    image.setDotsPerMeterY(qRound(image.dotsPerMeterY() * scale));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QString error = QStringLiteral("the picture cannot be encoded");
    if (image.save(&buffer, "PNG") && WriteFileAtomically(fileName, png, error))
        return true;
    err << "quadrilo: cannot write \"" << PrintableText(fileName) << "\": " << error << "\n";
    return false;
}

int Snapshot(TForm1& form, const TCommandLine& command, QTextStream& err)
{
    form.Preset(command.Function, command.Width);
    form.show();
    form.PageControl1->setCurrentIndex(command.Tab - 1);
    return SavePicture(WindowPicture(form), command.Scale, command.SnapshotFile, err) ? 0 : Failed;
}

int AboutSnapshot(TForm1& form, TFrmAbout& about, const TCommandLine& command, QTextStream& err)
{
    form.PrepareAboutBox();
    // The home-page label shows on every showing of the box.
    about.show();
    return SavePicture(WindowPicture(about), command.Scale, command.SnapshotFile, err) ? 0 : Failed;
}

// Pictures are drawn at exactly the scale asked for (100 % by default), whatever
// scale the desktop's settings would give a window: the window system draws the
// whole window, Qt's controls and the program's own alike, at that ratio.
void UsePictureScale(double scale)
{
    qputenv("QT_SCALE_FACTOR", QByteArray::number(scale, 'g', 17));
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
}

// A window system that cannot start makes Qt end the program with an abort;
// here it ends with a message and the failure status instead.
void OnPlatformMessage(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    std::fprintf(stderr, "%s\n", qPrintable(message));
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "quadrilo: the window system cannot start; quadrilo --snapshot FILE.png draws the "
                             "window without one\n");
        std::_Exit(Failed);
    }
}

} // namespace

int main(int argc, char* argv[])
{
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    ReportLostOutputAsFailure();
    const TCommandLine command = ParseCommandLine(arguments);
    QByteArray output;
    QTextStream out(&output);
    QTextStream err(stderr);
    const bool window = command.Action == TCommandLine::Window;
    // Nobody could close a box in the modes without a window.
    if (!window)
        SendBoxesToStandardError("quadrilo", Failed);
    // Help, errors and the table need no window system.
    switch (command.Action) {
    case TCommandLine::Help: out << CommandLineUsage; out.flush(); return Finish(0, output);
    case TCommandLine::Error: err << "quadrilo: " << command.Message << "\n" << CommandLineUsage; return BadUsage;
    case TCommandLine::Table: {
        const int status = PrintErrorTable(QString::number(command.Function), out, err);
        out.flush();
        return Finish(status, output);
    }
    default: break;
    }
    // Pictures need no display.
    if (!window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!window)
        UsePictureScale(command.Scale);
    if (window && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        err << "quadrilo: there is no display (neither DISPLAY nor WAYLAND_DISPLAY is set); quadrilo --snapshot "
               "FILE.png draws the window without one\n";
        return Failed;
    }
    const QtMessageHandler previous = qInstallMessageHandler(OnPlatformMessage);
    // Qt takes options of its own (-reverse, -style, -stylesheet, -platform ...)
    // from the command line it is given. Ours is checked above and has none of
    // them, so Qt gets the program's name alone: a file name such as "-reverse"
    // stays a file name and never changes how the program looks or runs.
    int qtArgumentCount = 1;
    TApplication application(qtArgumentCount, argv);
    qInstallMessageHandler(previous);
    // Qt has set the C library to the desktop's locale. Every number this
    // program shows is written with a decimal point, and the C library's
    // formatting must not put the locale's separator (a comma, or a character
    // of two bytes such as the Arabic one) into the digits it is asked for.
    std::setlocale(LC_NUMERIC, "C");
    QApplication::setApplicationName(QStringLiteral("Quadrilo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quadrilo.Quadrilo"));
    QApplication::setWindowIcon(ProgramWindowIcon());

    TForm1 form;
    TForm1::TStartOptions options;
    for (int i = 0; i < argc; ++i)
        options.Arguments << QString::fromLocal8Bit(argv[i]);
    // The picture modes open no window: they neither take nor respect the
    // single-instance lock, so they work beside a running program, and
    // without a host they need no message window either.
    options.SingleInstance = window;
    options.ShowAbout = window;
    options.UseHost = command.Host;
    options.DictionaryFile = QFile::decodeName(command.LanguageFile);
    try {
        // A second copy of the program ends in here, before any window exists.
        form.Load(options);
    } catch (const EDictionaryFile& error) {
        err << "quadrilo: " << error.what() << "\n";
        return BadUsage;
    } catch (const std::exception& error) {
        err << "quadrilo: " << error.what() << "\n";
        err.flush();
        // The window's user is told in a box as well; the picture modes never open one.
        if (window && BoxesCanShow())
            ShowMessageBox(TMessageBoxKind::Error, QString::fromLocal8Bit(error.what()));
        return Failed;
    }
    TFrmAbout about;
    form.SetAboutBox(&about);
    if (!window && std::abs(form.devicePixelRatioF() - command.Scale) > 1e-9) {
        err << "quadrilo: this window system draws at " << form.devicePixelRatioF() << " times, not at the scale "
            << command.Scale << " asked for\n";
        return Failed;
    }
    if (command.Action == TCommandLine::Snapshot)
        return Snapshot(form, command, err);
    if (command.Action == TCommandLine::AboutSnapshot)
        return AboutSnapshot(form, about, command, err);
    // The first showing, with its modal About box, runs inside the event loop,
    // so that a quit from the host ends the program at any moment: before the
    // box, while it is up, and after it.
    QTimer::singleShot(0, &form, [&form] { form.show(); });
    return application.exec();
}
