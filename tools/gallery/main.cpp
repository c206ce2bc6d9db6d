/*
 * Entry point of the gallery tool. It expects exactly one folder argument, creates that folder,
 * and runs the ruler, chart and display writers, adding up their failure counts for the exit code.
 */
#include "charts.h"
#include "displays.h"
#include "rulers.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

// Renders the library's controls to PNG files, so that a change can be looked at.
int main(int argc, char* argv[])
{
    // Offscreen is chosen only when no platform is set, so a caller's choice is kept. It has to be
    // set before QApplication is constructed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments();
    // The argument list includes the program name, so a size of 2 means one folder. A usage error
    // exits with 2, and other failures exit with 1.
    if (arguments.size() != 2) {
        err << "usage: gallery FOLDER   (writes PNG pictures of the controls into FOLDER)\n";
        return 2;
    }
    QDir folder(arguments[1]);
    if (!folder.mkpath(QStringLiteral("."))) {
        err << "gallery: cannot create " << arguments[1] << "\n";
        return 1;
    }
    // All three writers run even if an earlier one fails, because their results are added
    // together.
    const int failures = WriteRulerPictures(folder) + WriteChartPictures(folder) + WriteDisplayPictures(folder);
    if (failures > 0) {
        err << "gallery: " << failures << " pictures could not be written\n";
        return 1;
    }
    return 0;
}
