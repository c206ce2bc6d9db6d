#include <QApplication>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// Two screens side by side on the offscreen platform: at device pixel ratios 1
// and 2, so that tests can move a window from one to the other.
int main(int argc, char** argv)
{
    QTemporaryDir folder;
    QFile configuration(folder.filePath("screens.json"));
    if (!configuration.open(QIODevice::WriteOnly))
        return 1;
    configuration.write(R"({"screens": [
        {"name": "one", "x": 0, "y": 0, "width": 1200, "height": 900, "dpr": 1},
        {"name": "two", "x": 1200, "y": 0, "width": 1200, "height": 900, "dpr": 2}]})");
    configuration.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(configuration.fileName()));
    testing::InitGoogleTest(&argc, argv);
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
