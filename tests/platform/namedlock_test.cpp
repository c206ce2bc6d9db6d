/*
 * Checks the named lock across real processes, using the helper program as the other holder. A
 * lock released by a live process is free at once. The lock of a killed process can be taken,
 * after which a new helper is refused.
 */
#include "platform/namedlock.h"
#include "support/runtimefolder.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {

// The lock between real processes: the helper holds it while this process tries.
class NamedLockTest : public testing::Test {
protected:
    // Starts the helper on the shared name and waits for its "held" line. It then checks that the
    // lock shows as held elsewhere, and that a fresh lock here is refused and stays unheld.
    void StartHolder(QProcess& holder)
    {
        holder.start(QStringLiteral(QUADRILO_TEST_LOCKER), {name});
        ASSERT_TRUE(holder.waitForReadyRead(5000));
        ASSERT_EQ(holder.readLine().trimmed(), "held");
        EXPECT_TRUE(TNamedLock::HeldElsewhere(name));
        TNamedLock refused;
        EXPECT_FALSE(refused.Acquire(name)) << "held by the other process";
        EXPECT_FALSE(refused.Held());
    }

    TRuntimeFolder runtime;
    const QString name = QStringLiteral("MN_quadrilo");
};

TEST_F(NamedLockTest, AReleasedLockIsFreeAtOnceWhileItsHolderLivesOn)
{
    QProcess holder;
    StartHolder(holder);
    holder.write("release\n");
    ASSERT_TRUE(holder.waitForReadyRead(5000));
    ASSERT_EQ(holder.readLine().trimmed(), "released");
    EXPECT_EQ(holder.state(), QProcess::Running);
    EXPECT_FALSE(TNamedLock::HeldElsewhere(name));
    TNamedLock lock;
    EXPECT_TRUE(lock.Acquire(name));
    EXPECT_TRUE(lock.Held());
    // Ending the helper's input is what lets it leave its read loop and exit.
    holder.closeWriteChannel();
    EXPECT_TRUE(holder.waitForFinished(5000));
}

TEST_F(NamedLockTest, TheLockOfAKilledProcessCanBeTaken)
{
    QProcess holder;
    StartHolder(holder);
    holder.kill(); // SIGKILL: the holder gets no chance to release
    ASSERT_TRUE(holder.waitForFinished(5000));
    TNamedLock lock;
    EXPECT_TRUE(lock.Acquire(name));
    QProcess second;
    second.start(QStringLiteral(QUADRILO_TEST_LOCKER), {name});
    ASSERT_TRUE(second.waitForFinished(5000));
    EXPECT_EQ(second.readAll().trimmed(), "refused") << "now this process holds it";
    lock.Release();
    EXPECT_FALSE(TNamedLock::HeldElsewhere(name));
}

} // namespace
