/*
 * Checks the regular-file reader and its companions. ReadRegularFile returns the bytes of a
 * regular file within a size limit, or empty bytes with a reason. It also returns the device and
 * inode that identify the file. SizeText names a limit, and boxes sent to standard error end the
 * program on an error.
 */
#include "platform/dialogs.h"
#include "platform/regularfile.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Turns a name in the temporary folder into the file-system bytes that the POSIX calls and the
// reader take.
QByteArray Path(const QTemporaryDir& folder, const char* name)
{
    return QFile::encodeName(folder.filePath(QLatin1String(name)));
}

void Write(const QTemporaryDir& folder, const char* name, const QByteArray& bytes)
{
    QFile file(folder.filePath(QLatin1String(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Whatever the name, the reader reads a regular file within its size or
// refuses with a reason, at once: devices, pipes, folders and the kernel's
// pseudo-files are never read.
TEST(ReadRegularFileTest, ReadsRegularFilesAndRefusesEverythingElseAtOnce)
{
    QTemporaryDir folder;
    Write(folder, "small.itl", "[a]=b|$$");
    Write(folder, "big.itl", QByteArray(1025, ' '));
    ASSERT_EQ(mkfifo(Path(folder, "fifo").constData(), 0600), 0);
    ASSERT_EQ(symlink(Path(folder, "fifo").constData(), Path(folder, "link-to-fifo").constData()), 0);
    ASSERT_EQ(symlink(Path(folder, "small.itl").constData(), Path(folder, "link-to-small").constData()), 0);

    // Symlinks are followed, so the link to the small file is read and the link to the pipe
    // refused. The big file is 1025 bytes against a limit of 1024. A missing file reports the
    // system's own error text.
    const struct {
        QByteArray path;
        const char* refusal; // empty: read
    } cases[] = {
        {Path(folder, "small.itl"), ""},
        {Path(folder, "link-to-small"), ""},
        {Path(folder, "big.itl"), "it is larger than 1 KiB"},
        {Path(folder, "fifo"), "it is not a regular file"},
        {Path(folder, "link-to-fifo"), "it is not a regular file"},
        {Path(folder, "missing"), "No such file or directory"},
        {QFile::encodeName(folder.path()), "it is not a regular file"},
        {"/dev/zero", "it is not a regular file"},
        {"/dev/null", "it is not a regular file"},
        {"/proc/self/mem", "it is not a regular file"},
        {"/proc/self/status", "it is not a regular file"},
        {"/sys/kernel/mm/transparent_hugepage/enabled", "it is not a regular file"},
    };
    for (const auto& c : cases) {
        // The /sys case is skipped where that pseudo-file does not exist.
        if (c.path.startsWith("/sys/") && access(c.path.constData(), F_OK) != 0)
            continue;
        const TRegularFile file = ReadRegularFile(c.path, 1024);
        if (*c.refusal == 0) {
            EXPECT_TRUE(file.Ok) << c.path.constData() << ": " << file.Error.toStdString();
            EXPECT_EQ(file.Bytes, "[a]=b|$$");
        } else {
            EXPECT_FALSE(file.Ok) << c.path.constData();
            EXPECT_EQ(file.Error.toStdString(), c.refusal) << c.path.constData();
            EXPECT_TRUE(file.Bytes.isEmpty());
        }
    }
}

TEST(ReadRegularFileTest, TwoNamesOfOneFileHaveOneIdentity)
{
    QTemporaryDir folder;
    Write(folder, "a.png", "x");
    Write(folder, "c.png", "x");
    // b.png is a hard link to a.png, named here through /./, yet it must yield the same device and
    // inode. c.png, with equal content, has its own.
    ASSERT_EQ(link(Path(folder, "a.png").constData(), Path(folder, "b.png").constData()), 0);
    const TRegularFile a = ReadRegularFile(Path(folder, "a.png"), 10);
    const TRegularFile b = ReadRegularFile(QFile::encodeName(folder.path() + "/./b.png"), 10);
    const TRegularFile c = ReadRegularFile(Path(folder, "c.png"), 10);
    EXPECT_EQ(std::make_pair(a.Device, a.Inode), std::make_pair(b.Device, b.Inode));
    EXPECT_NE(std::make_pair(a.Device, a.Inode), std::make_pair(c.Device, c.Inode));
}

TEST(SizeTextTest, NamesTheLimit)
{
    // 64 << 20 is 67108864, a whole number of MiB, and 16 << 10 is 16384, a whole number of KiB.
    // 1000 is no whole KiB, so it stays in bytes.
    EXPECT_EQ(SizeText(64 << 20), "64 MiB");
    EXPECT_EQ(SizeText(16 << 10), "16 KiB");
    EXPECT_EQ(SizeText(1000), "1000 bytes");
}

// Without a window, a box nobody could close is its text on standard error; an
// error ends the program with the given status instead of waiting.
TEST(SendBoxesToStandardErrorDeathTest, AnErrorEndsTheProgramWithItsStatus)
{
    // The threadsafe style re-runs the test binary for the child instead of forking the current
    // state.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The information box prints and returns. The exception from the guarded call is printed by
    // its text and ends the child with status 1. _Exit(0) is reached only if that did not happen,
    // and its code would fail the check.
    EXPECT_EXIT(
        {
            SendBoxesToStandardError("quadrilo", 1);
            ShowInformationBox(QStringLiteral("just so you know"));
            DeliverGuarded([]() -> bool { throw std::bad_alloc(); });
            std::_Exit(0);
        },
        testing::ExitedWithCode(1), "quadrilo: just so you know\nquadrilo: std::bad_alloc");
}

} // namespace
