/*
 * Tests how the program reads its command line, and how the built program reports failures through
 * its exit status and its output. ParseCommandLine is checked on its own against tables of
 * accepted and refused arguments, looking at the mode, function, width, tab, scale and host flag
 * it yields. The other tests start the binary through QProcess or a shell and compare exit codes,
 * the files written and the bytes of pictures. The last test swaps the message-box handler so it
 * can capture the text DeliverGuarded shows for an exception, then puts the old handler back.
 */
#include "app/application.h"
#include "app/commandline.h"
#include "platform/dialogs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <stdexcept>
#include <sys/stat.h>

#include <gtest/gtest.h>

namespace {

TEST(CommandLineTest, OptionsAndTheirErrors)
{
    struct Case {
        QStringList arguments;
        TCommandLine::Mode mode;
        int function, width, tab;
    };
    // Each row gives the arguments and the mode they must yield, with the function, width and tab
    // expected when the mode is not Error. The defaults are function 1, width 50 and tab 1. The
    // rows cover values out of range (function 5, width 201, tab 3), missing values, repeated
    // options, options that do not go with the mode, and /serverhandle= arguments in either case.
    const Case cases[] = {
        {{}, TCommandLine::Window, 1, 50, 1},
        {{"--table", "3"}, TCommandLine::Table, 3, 50, 1},
        {{"--snapshot", "a.png", "--function", "4", "--width", "7", "--tab", "2"}, TCommandLine::Snapshot, 4, 7, 2},
        {{"--help"}, TCommandLine::Help, 1, 50, 1},
        {{"--table", "5"}, TCommandLine::Error, 1, 50, 1},
        {{"--table"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot", "a.png", "--width", "201"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot", "a.png", "--tab", "3"}, TCommandLine::Error, 1, 50, 1},
        {{"--width", "7"}, TCommandLine::Error, 1, 7, 1},
        {{"--bogus"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot", "a.png", "--table", "3"}, TCommandLine::Error, 1, 50, 1},
        {{"--help", "--about-snapshot", "a.png"}, TCommandLine::Error, 1, 50, 1},
        {{"--snapshot", "a.png", "--width", "7", "--width", "8"}, TCommandLine::Error, 1, 50, 1},
        {{"--table", "1", "--language-file", "x.itl"}, TCommandLine::Error, 1, 50, 1},
        {{"--about-snapshot", "a.png", "--language-file", "de.itl"}, TCommandLine::AboutSnapshot, 1, 50, 1},
        {{"/SERVERHANDLE=abc", "--snapshot", "a.png", "/serverhandle=x"}, TCommandLine::Snapshot, 1, 50, 1},
        {{"--host", "/serverhandle=room12"}, TCommandLine::Window, 1, 50, 1},
        {{"--snapshot", "a.png", "--host"}, TCommandLine::Snapshot, 1, 50, 1},
        {{"--host", "--about-snapshot", "a.png"}, TCommandLine::AboutSnapshot, 1, 50, 1},
        {{"--host", "--host"}, TCommandLine::Error, 1, 50, 1},
        {{"--table", "1", "--host"}, TCommandLine::Error, 1, 50, 1},
        {{"--help", "--host"}, TCommandLine::Error, 1, 50, 1},
        {{"--host", "--language-file", "de.itl"}, TCommandLine::Error, 1, 50, 1},
    };
    for (const Case& c : cases) {
        const TCommandLine result = ParseCommandLine(c.arguments);
        EXPECT_EQ(result.Action, c.mode) << c.arguments.join(' ').toStdString();
        // For an error, only a non-empty message is required; the other fields are not compared.
        if (result.Action == TCommandLine::Error) {
            EXPECT_FALSE(result.Message.isEmpty());
            continue;
        }
        EXPECT_EQ(result.Function, c.function) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(result.Width, c.width);
        EXPECT_EQ(result.Tab, c.tab);
        // Host must be set exactly when "--host" is among the arguments.
        EXPECT_EQ(result.Host, c.arguments.contains("--host"));
    }
    // A value that is not a number is reported with the allowed range and the rejected text in
    // quotes.
    EXPECT_EQ(ParseCommandLine(QStringList{"--table", "x"}).Message, "--table needs a function number from 0 to 4, not \"x\"");
}

TEST(CommandLineTest, PicturesTakeAScaleFromOneToFour)
{
    // The scale defaults to 1 when it is not given, and it may come before the mode option.
    const std::pair<QStringList, double> accepted[] = {
        {{"--snapshot", "a.png", "--scale", "2"}, 2},
        {{"--snapshot", "a.png", "--scale", "1.25", "--tab", "2"}, 1.25},
        {{"--about-snapshot", "a.png", "--scale", "4"}, 4},
        {{"--scale", "1", "--snapshot", "a.png"}, 1},
        {{"--snapshot", "a.png"}, 1},
    };
    for (const auto& [arguments, scale] : accepted) {
        const TCommandLine result = ParseCommandLine(arguments);
        EXPECT_NE(result.Action, TCommandLine::Error) << arguments.join(' ').toStdString();
        EXPECT_EQ(result.Scale, scale) << arguments.join(' ').toStdString();
    }
    // These are refused: values below 1 or above 4, a comma as decimal separator, exponent
    // notation, "inf", a missing value, a repeated option, and a scale given without a picture
    // mode or together with --table or --help.
    const QStringList refused[] = {
        {"--snapshot", "a.png", "--scale", "0.99"}, {"--snapshot", "a.png", "--scale", "4.5"},
        {"--snapshot", "a.png", "--scale", "1,5"},  {"--snapshot", "a.png", "--scale", "2e0"},
        {"--snapshot", "a.png", "--scale", "inf"},  {"--snapshot", "a.png", "--scale"},
        {"--snapshot", "a.png", "--scale", "2", "--scale", "2"},
        {"--scale", "2"}, {"--table", "1", "--scale", "2"}, {"--help", "--scale", "2"},
    };
    for (const QStringList& arguments : refused)
        EXPECT_EQ(ParseCommandLine(arguments).Action, TCommandLine::Error) << arguments.join(' ').toStdString();
    // The message names the range, gives examples, and quotes the rejected value.
    EXPECT_EQ(ParseCommandLine(QStringList{"--snapshot", "a.png", "--scale", "9"}).Message,
              "--scale needs a scale from 1 to 4, such as 1.5 or 2, not \"9\"");
}

TEST(CommandLineTest, FileNamesKeepTheirBytes)
{
    // The name contains bytes that are not valid UTF-8. This overload takes raw byte arrays, and
    // the file name must come back byte for byte.
    const QByteArray name("x\xff\xfey.png");
    EXPECT_EQ(ParseCommandLine(QList<QByteArray>{"--snapshot", name}).SnapshotFile, name);
}

// The program's statuses: 2 for bad usage, 1 for a failure while working, and
// never 0 when the output or the picture is lost.
TEST(ProgramStatusTest, FailuresAreNeverReportedAsSuccess)
{
    QTemporaryDir folder;
    // Runs a script through /bin/sh so that the tests can use shell redirections.
    auto shell = [](const QString& script) { return QProcess::execute("/bin/sh", {"-c", script}); };
    const QString program = QStringLiteral(QUADRILO_BINARY);
    // Writing to /dev/full fails, so a table or help text that cannot be written must give status
    // 1 and not 0.
    EXPECT_EQ(shell(program + " --table 1 > /dev/full 2>/dev/null"), 1);
    EXPECT_EQ(shell(program + " --help > /dev/full 2>/dev/null"), 1);
    // With standard output closed, even --help must fail with status 1.
    EXPECT_EQ(shell(program + " --help >&- 2>/dev/null"), 1) << "a closed output";
    EXPECT_EQ(shell(program + " --help > /dev/null"), 0);
    // A picture mode combined with --table is bad usage and gives status 2.
    EXPECT_EQ(shell(program + " --snapshot x.png --table 3 2>/dev/null"), 2);
    // With every display variable removed, the window cannot open, which is a failure while
    // working and gives status 1.
    EXPECT_EQ(shell("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + program + " 2>/dev/null"), 1);

    // A picture that cannot be written leaves nothing behind and spoils nothing.
    QDir(folder.path()).mkdir("taken.png");
    // The target name is already taken by a directory, so writing the picture must fail.
    EXPECT_EQ(QProcess::execute(program, {"--snapshot", folder.filePath("taken.png")}), 1);
    // A target whose parent folder does not exist must fail as well.
    EXPECT_EQ(QProcess::execute(program, {"--snapshot", folder.filePath("missing/x.png")}), 1);
    EXPECT_TRUE(QFileInfo(folder.filePath("taken.png")).isDir());
    // After both failures the folder must hold only the directory, with no temporary or partial
    // file left behind.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"taken.png"});

    // A file name that is no valid text is written under exactly its bytes.
    const QByteArray name = QFile::encodeName(folder.path()) + "/x\xff\xfey.png";
    // printf turns the octal escapes into the same two bytes that `name` holds, and the shell
    // passes them on unchanged.
    EXPECT_EQ(shell(program + " --snapshot \"$(printf '" + folder.path() + "/x\\377\\376y.png')\" 2>/dev/null"), 0);
    struct stat info {};
    // stat on the exact bytes proves the file was created under that name.
    EXPECT_EQ(stat(name.constData(), &info), 0);
}

// A file name is a file name, even one that the window system's library would
// take for an option of its own: the picture is the same as under a plain name.
TEST(ProgramTest, FileNamesThatLookLikeOptionsOfTheWindowSystemAreFileNames)
{
    QTemporaryDir folder;
    const QString program = QStringLiteral(QUADRILO_BINARY);
    // Runs the program in the folder and returns the bytes of the file named by the second
    // argument, which is empty when the file is missing.
    auto picture = [&](const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(folder.path());
        process.start(program, arguments);
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitCode(), 0) << arguments.join(' ').toStdString() << process.readAllStandardError().toStdString();
        QFile file(folder.filePath(arguments[1]));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    };
    const QByteArray window = picture({"--snapshot", "plain.png", "--function", "2"});
    const QByteArray about = picture({"--about-snapshot", "plain-about.png"});
    ASSERT_FALSE(window.isEmpty());
    // Each takes effect when it reaches the library: mirrored, another style,
    // a style sheet named by the next argument, another platform, a session.
    for (const char* name : {"-reverse", "-style", "-stylesheet", "-platform", "-session"}) {
        // A name that looks like an option must give a picture identical, byte for byte, to the
        // one made under a plain name.
        EXPECT_TRUE(picture({"--snapshot", name, "--function", "2"}) == window) << name;
        EXPECT_TRUE(picture({"--about-snapshot", name}) == about) << name;
    }
    QFile dictionary(folder.filePath("-reverse"));
    ASSERT_TRUE(dictionary.open(QIODevice::WriteOnly));
    // A small dictionary is written to a file whose name looks like an option.
    dictionary.write("[Quadrilo]=Quadrilo|$$");
    dictionary.close();
    // Passing the option-like name directly must give the same picture as passing it as a path.
    EXPECT_TRUE(picture({"--snapshot", "named.png", "--function", "2", "--language-file", "-reverse"})
                == picture({"--snapshot", "named.png", "--function", "2", "--language-file", "./-reverse"}));
}

// The desktop's locale may choose the language, never how a number is written:
// under a locale whose decimal separator is a comma, or a character of two bytes
// (Pashto's U+066B), the pictures are those of the C locale.
TEST(ProgramTest, NumbersKeepTheirDecimalPointUnderEveryLocale)
{
    QTemporaryDir folder;
    const QString pashto = folder.filePath("ps_AF.UTF-8");
    // The Pashto locale is compiled into the temporary folder. The test is skipped when localedef
    // cannot build it.
    if (QProcess::execute("localedef", {"-i", "ps_AF", "-f", "UTF-8", pashto}) != 0 || !QFileInfo(pashto).isDir())
        GTEST_SKIP() << "localedef cannot make the Pashto locale (scripts/setup.sh installs the package locales)";
    auto picture = [&](const QString& locale, const QStringList& view) {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // These variables would override LANG, so they are removed to let LANG alone pick the
        // locale.
        for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LC_MESSAGES", "LANGUAGE"})
            environment.remove(variable);
        // Our own locale lies in the folder; the system's in its archive.
        if (locale.startsWith("ps_"))
            environment.insert("LOCPATH", folder.path());
        environment.insert("LANG", locale);
        process.setProcessEnvironment(environment);
        // The locale and the view go into the file name, so no run overwrites another's picture.
        const QString file = folder.filePath(locale + view.join(' ') + ".png");
        process.start(QStringLiteral(QUADRILO_BINARY), QStringList{"--snapshot", file} + view);
        process.waitForFinished(60000);
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        QFile picture(file);
        picture.open(QIODevice::ReadOnly);
        return picture.readAll();
    };
    // The area displays, and the error chart's ticks with their decimals.
    for (const QStringList& view : {QStringList{"--function", "3"}, QStringList{"--function", "3", "--tab", "2"}}) {
        const QByteArray classic = picture("C", view);
        ASSERT_FALSE(classic.isEmpty());
        // A comma separator and a two-byte separator must both leave the picture identical to the
        // one made under the C locale.
        for (const char* locale : {"ps_AF.UTF-8", "de_DE.UTF-8"})
            EXPECT_TRUE(picture(locale, view) == classic) << locale << " " << view.join(' ').toStdString();
    }
}

TEST(ApplicationTest, AnExceptionInAnEventIsShownAndTheProgramGoesOn)
{
    QStringList errors;
    // Every message must be an error and is recorded instead of being shown. The old handler is
    // kept so it can be put back.
    const TMessageBoxHandler previous = SetMessageBoxHandler([&](TMessageBoxKind kind, const QString& text) {
        EXPECT_EQ(kind, TMessageBoxKind::Error);
        errors << text;
    });
    // A callable that throws makes DeliverGuarded return false and show the exception's text.
    EXPECT_FALSE(DeliverGuarded([]() -> bool { throw std::runtime_error("no timer available"); }));
    // A callable that returns true is passed through and shows no message.
    EXPECT_TRUE(DeliverGuarded([] { return true; }));
    // The old handler is restored before the checks, so a failing check does not leave the
    // capturing handler installed.
    SetMessageBoxHandler(previous);
    // Exactly one message was shown, the one from the throwing callable.
    EXPECT_EQ(errors, QStringList{"no timer available"});
}

} // namespace
