#include "platform/atomicfile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

std::atomic<int> umaskChanges{0};

} // namespace

// The process's umask, watched: it is shared by all threads, so a writer that
// changed it even for a moment would give another thread's new files the wrong mode.
extern "C" mode_t umask(mode_t mask)
{
    const auto previous = mode_t(syscall(SYS_umask, mask));
    if (previous != mask)
        ++umaskChanges;
    return previous;
}

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat info {};
    stat(QFile::encodeName(path).constData(), &info);
    return info.st_mode & 07777;
}

// The reason is that of the call that failed, even when errno held another
// value from earlier work that went well.
TEST(AtomicFileTest, AFailureGivesTheReasonOfTheCallThatFailed)
{
    QTemporaryDir folder;
    QFile plain(folder.filePath("plain"));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const struct {
        QString name;
        int reason;
    } cases[] = {
        {QString(300, 'n'), ENAMETOOLONG},
        {"plain/x", ENOTDIR},
        {"missing/x", ENOENT},
    };
    for (const auto& c : cases) {
        QString error;
        errno = EAGAIN;
        EXPECT_FALSE(WriteFileAtomically(QFile::encodeName(folder.filePath(c.name)), "data", error));
        EXPECT_EQ(error, QString::fromLocal8Bit(std::strerror(c.reason))) << c.name.left(20).toStdString();
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), QStringList{"plain"});
}

TEST(AtomicFileTest, ANewFileFollowsTheUmaskWithoutChangingIt)
{
    QTemporaryDir folder;
    const mode_t saved = umask(027);
    umaskChanges = 0;
    QString error;
    EXPECT_TRUE(WriteFileAtomically(QFile::encodeName(folder.filePath("new")), "data", error)) << error.toStdString();
    EXPECT_EQ(ModeOf(folder.filePath("new")), mode_t(0640));
    EXPECT_TRUE(WriteFileAtomically(QFile::encodeName(folder.filePath("new")), "again", error));
    EXPECT_EQ(umaskChanges, 0) << "the umask was changed while writing";
    umask(saved);
}

} // namespace
