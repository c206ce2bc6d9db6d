#include "support/runtimefolder.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// Hostile dictionaries against the real program, each in a process of its own
// under a memory limit, so that a regression takes down that process and not
// the machine. The explanation text of a dictionary becomes the HTML panel, so
// this covers the panel too. Every case must end with its status and its
// picture (or its reason); each prints its time and peak memory.
// scripts/hostile-inputs.sh runs these with QUADRILO_HOSTILE_LIMITS="5 300":
// then a case slower than 5 s or larger than 300 MB fails too.

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool Sanitized = true; // the address sanitizer's shadow memory needs no virtual-memory limit
#else
constexpr bool Sanitized = false;
#endif

struct TRun {
    int status = -1;
    QByteArray error;
    bool picture = false;
    double seconds = 0; // wall-clock
    double peakMegabytes = 0;
};

class HostileInputTest : public testing::Test {
protected:
    QString File(const QString& name, const QByteArray& bytes)
    {
        QFile file(runtime.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    QString Dictionary(const QString& name, const QByteArray& explanation)
    {
        return File(name, "[MMExplain]=" + explanation + "|$$");
    }
    QString SparseFile(const QString& name, qint64 size)
    {
        QFile file(runtime.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        EXPECT_TRUE(file.resize(size));
        return file.fileName();
    }
    QString Fifo(const QString& name)
    {
        EXPECT_EQ(mkfifo(QFile::encodeName(runtime.filePath(name)).constData(), 0600), 0);
        return runtime.filePath(name);
    }

    // The program with the arguments under a 2 GB limit of virtual memory,
    // timed by /usr/bin/time; a run longer than two minutes counts as a hang.
    TRun Run(const QString& name, const QString& program, QStringList arguments)
    {
        const QString picture = runtime.filePath(name + ".png");
        const QString timing = runtime.filePath(name + ".time");
        arguments.prepend(picture);
        arguments.prepend(QStringLiteral("--snapshot"));
        QProcess process;
        // A group of its own, so that a hang guard's kill reaches the program under /usr/bin/time too.
        process.setChildProcessModifier([] { setpgid(0, 0); });
        if (Sanitized) {
            // In place of the limit of virtual memory, which the sanitizer's shadow memory cannot live with.
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            const QString options = environment.value(QStringLiteral("ASAN_OPTIONS"));
            environment.insert(QStringLiteral("ASAN_OPTIONS"),
                               options + (options.isEmpty() ? "" : ":") + QStringLiteral("hard_rss_limit_mb=2000"));
            process.setProcessEnvironment(environment);
        }
        process.start(QStringLiteral("bash"),
                      QStringList{"-c", "[ \"$1\" = 0 ] || ulimit -v \"$1\"; shift; t=$1; shift; exec /usr/bin/time -f '%e %U %S %M' -o \"$t\" \"$@\"",
                                  "bash", Sanitized ? "0" : "2000000", timing, program}
                          + arguments);
        TRun run;
        if (!process.waitForFinished(120000)) {
            kill(-pid_t(process.processId()), SIGKILL);
            process.waitForFinished();
            ADD_FAILURE() << name.toStdString() << ": still running after two minutes";
            return run;
        }
        run.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        run.error = process.readAllStandardError();
        run.picture = QFileInfo(picture).size() > 0;
        // The last line holds the figures; a line before it may note the status.
        QFile times(timing);
        times.open(QIODevice::ReadOnly);
        const QList<QByteArray> figures = times.readAll().trimmed().split('\n').last().split(' ');
        run.seconds = figures.value(0).toDouble();
        const double processor = figures.value(1).toDouble() + figures.value(2).toDouble();
        run.peakMegabytes = figures.value(3).toDouble() / 1024;
        std::printf("%-34s %6.2f s (processor %5.2f s) %7.1f MB  status %d\n", qPrintable(name), run.seconds,
                    processor, run.peakMegabytes, run.status);
        CheckLimits(name, run);
        return run;
    }
    TRun RunWith(const QString& name, const QString& dictionary)
    {
        return Run(name, QStringLiteral(QUADRILO_BINARY), {"--language-file", dictionary});
    }

    static void CheckLimits(const QString& name, const TRun& run)
    {
        const QList<QByteArray> limits = qgetenv("QUADRILO_HOSTILE_LIMITS").split(' ');
        if (limits.size() != 2)
            return;
        EXPECT_LE(run.seconds, limits[0].toDouble()) << name.toStdString();
        EXPECT_LE(run.peakMegabytes, limits[1].toDouble()) << name.toStdString();
    }

    TRuntimeFolder runtime;
};

// Each ends with status 0 and the picture: the panel shows the text as plain
// text, or without the refused resource.
TEST_F(HostileInputTest, ExplanationsThatOnceHungOrExhaustedMemory)
{
    const QString fifo = Fifo("fifo");
    QImage large(4000, 4000, QImage::Format_RGB32); // a 60 KB file that decodes to 61 MiB
    large.fill(Qt::darkCyan);
    ASSERT_TRUE(large.save(runtime.filePath("large.png")));
    large = QImage();
    const QByteArray big = SparseFile("big.bin", 300 << 20).toUtf8();
    const QByteArray png = runtime.filePath("large.png").toUtf8();
    auto nestedWithComments = [](int depth) {
        return QByteArray("<table><tr><td><!--</table>-->").repeated(depth) + "x"
            + QByteArray("</td></tr></table>").repeated(depth);
    };
    const struct {
        const char* name;
        QByteArray explanation;
    } cases[] = {
        {"image-of-dev-zero", "x<img src=\"/dev/zero\">y"},
        {"import-of-dev-zero", "<style>@import url(/dev/zero);</style>x"},
        {"linked-style-sheet", "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"></head>x</html>"},
        {"background", "<body background=\"/dev/zero\"><table background=\"/dev/zero\"><tr><td>x</td></tr></table></body>"},
        {"image-of-a-fifo", "x<img src=\"" + fifo.toUtf8() + "\">y"},
        {"style-sheet-of-a-fifo", "<style>@import url(" + fifo.toUtf8() + ");</style><img src=\"/proc/self/mem\">x"},
        {"image-of-300-MB-five-times", QByteArray("<img src=\"" + big + "\">").repeated(5)},
        {"image-of-61-MiB-twenty-times", QByteArray("<img src=\"" + png + "\">").repeated(20)},
        {"image-8400000-high", "<img height=8400000 src=x><br>x"},
        {"images-30000-square-280-times", QByteArray("<img width=30000 height=30000 src=/nonexistent>").repeated(280)},
        {"tables-16-deep-closed-in-comments", nestedWithComments(16)},
        {"tables-22-deep-closed-in-comments", nestedWithComments(22)},
        {"bold-21000-deep", QByteArray("<b>").repeated(21000) + "x"},
        {"bold-5000-deep", QByteArray("<b>").repeated(5000) + "x"},
    };
    for (const auto& c : cases) {
        const TRun run = RunWith(c.name, Dictionary(QString(c.name) + ".itl", c.explanation));
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.error.toStdString();
        EXPECT_TRUE(run.picture) << c.name;
    }
}

// Escapes and placeholders in large records take time in proportion to the
// record, and a dictionary near the size limit takes memory near its size.
TEST_F(HostileInputTest, LargeDictionariesLoadInProportionalTimeAndMemory)
{
    const QByteArray manyEntries = QByteArray("[k]=v|$$").repeated((60 << 20) / 8);
    const struct {
        const char* name;
        QByteArray dictionary;
    } cases[] = {
        {"escapes-in-10-MiB", "[MMExplain]=" + QByteArray("\\n").repeated(5 << 20) + "|$$"},
        {"placeholders-in-10-MiB", "[MMExplain]=" + QByteArray("<%APPNAME%>").repeated((10 << 20) / 11) + "|$$"},
        {"60-MiB-text", "[MMExplain]=" + QByteArray(60 << 20, 'x') + "|$$"},
        {"60-MiB-of-tiny-entries", manyEntries},
    };
    for (const auto& c : cases) {
        const TRun run = RunWith(c.name, File(QString(c.name) + ".itl", c.dictionary));
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.error.toStdString();
        EXPECT_TRUE(run.picture) << c.name;
    }
}

// A dictionary named on the command line that is no regular file, or too
// large, is refused at once with status 2 and the reason; the one beside the
// program is left out with the reason, and the picture is made without it.
TEST_F(HostileInputTest, DictionariesRefusedAsFiles)
{
    const QString huge = SparseFile("huge.itl", qint64(500) << 20);
    const QString fifo = Fifo("fifo.itl");
    const struct {
        const char* name;
        QString file;
        const char* reason;
    } cases[] = {
        {"dictionary-of-500-MB", huge, "it is larger than 64 MiB"},
        {"dictionary-fifo", fifo, "it is not a regular file"},
        {"dictionary-proc-self-mem", "/proc/self/mem", "it is not a regular file"},
        {"dictionary-proc-kmsg", "/proc/kmsg", "it is not a regular file"},
        {"dictionary-dev-zero", "/dev/zero", "it is not a regular file"},
        {"dictionary-folder", runtime.path(), "it is not a regular file"},
        {"dictionary-missing", runtime.filePath("missing.itl"), "No such file or directory"},
        {"dictionary-named-with-an-escape", runtime.filePath("missing\x1b[2J.itl"), "No such file or directory"},
    };
    // A copy of the program in a folder of its own, with the case's file as the dictionary beside it.
    QDir(runtime.path()).mkpath("bin");
    const QString copy = runtime.filePath("bin/quadrilo");
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUADRILO_BINARY), copy));
    for (const auto& c : cases) {
        const QString name = QString::fromLatin1(c.name);
        const TRun named = RunWith(name, c.file);
        EXPECT_EQ(named.status, 2) << c.file.toStdString();
        // The name as the file system has it, with control characters quoted.
        const QString shown = QString(c.file).replace(QLatin1Char('\x1b'), QLatin1String("\\x1b"));
        EXPECT_TRUE(named.error.contains(QStringLiteral("quadrilo: cannot use the dictionary \"%1\": %2\n").arg(shown, c.reason).toUtf8()))
            << named.error.toStdString();
        EXPECT_FALSE(named.picture);
        QFile::remove(runtime.filePath("bin/quadrilo.itl"));
        if (!QFileInfo::exists(c.file))
            continue;
        ASSERT_TRUE(QFile::link(c.file, runtime.filePath("bin/quadrilo.itl")));
        const TRun beside = Run(name + "-beside", copy, {});
        EXPECT_EQ(beside.status, 0) << c.file.toStdString() << ": " << beside.error.toStdString();
        EXPECT_TRUE(beside.picture) << c.file.toStdString();
    }
}

} // namespace
