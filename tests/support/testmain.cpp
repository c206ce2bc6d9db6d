#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A home of the test program's own: the message windows fall back to the
    // home when the runtime folder cannot be used, and tests make it so on
    // purpose; nothing they start may reach the real home.
    QTemporaryDir home;
    chmod(QFile::encodeName(home.path()).constData(), 0700);
    qputenv("HOME", QFile::encodeName(home.path()));
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
