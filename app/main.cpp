#include "app/tablecommand.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTextStream>

namespace {

const char* const Usage = "usage: quadrilo --table F\n"
                          "  --table F   print the left sums and percent errors of function F (0..4)\n"
                          "              for every slice width from 1 to 200\n"
                          "  --help      show this text\n";

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication application(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const QStringList arguments = application.arguments().mid(1);

    if (arguments == QStringList{QStringLiteral("--help")}) {
        out << Usage;
        return 0;
    }
    if (arguments.size() == 2 && arguments[0] == QLatin1String("--table"))
        return PrintErrorTable(arguments[1], out, err);
    if (arguments.size() == 1 && arguments[0] == QLatin1String("--table")) {
        err << "quadrilo: --table needs a function number from 0 to 4\n";
        return 2;
    }
    err << (arguments.isEmpty() ? QStringLiteral("quadrilo: the window is not built yet; use --table\n")
                                : QStringLiteral("quadrilo: unknown option \"%1\"\n").arg(arguments.join(' ')))
        << Usage;
    return 2;
}
