// Writes the program's icon as PNG files of the sizes a desktop asks for into
// the folder given (data/icons). The scalable icon, data/icons/quadrilo.svg,
// draws the same picture on the same 32 x 32 grid.
#include "app/glyphs.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: make_icons FOLDER\n";
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    for (int size : {48, 64, 128, 256})
        if (!ProgramIcon(size).save(folder.filePath(QStringLiteral("quadrilo-%1.png").arg(size)))) {
            QTextStream(stderr) << "make_icons: cannot write into " << folder.path() << "\n";
            return 1;
        }
    return 0;
}
