#include "app/commandline.h"

#include "app/funccatalog.h"

const char* const CommandLineUsage =
    "usage: quadrilo [options]\n"
    "  (no options)           open the simulation window\n"
    "  --table F              print the left sums and percent errors of function F (0..4)\n"
    "                         for every slice width from 1 to 200\n"
    "  --snapshot FILE.png    draw the window without a display and save it as a PNG\n"
    "    --function F         with function F (0..4, default 1)\n"
    "    --width W            with slice width W (1..200, default 50)\n"
    "    --tab 1|2            showing the function chart (1, default) or the error chart (2)\n"
    "  --help                 show this text\n"
    "functions: 0 horizontal line, 1 increasing line, 2 decreasing line, 3 semicircle, 4 polynomial\n";

namespace {

bool ReadNumber(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

TCommandLine Failure(const QString& message)
{
    TCommandLine result;
    result.Action = TCommandLine::Error;
    result.Message = message;
    return result;
}

} // namespace

TCommandLine ParseCommandLine(const QStringList& arguments)
{
    TCommandLine result;
    bool functionGiven = false, widthGiven = false, tabGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        const bool hasValue = i + 1 < arguments.size();
        const QString value = hasValue ? arguments[i + 1] : QString();
        auto number = [&](int low, int high, int& target, const char* what) -> bool {
            if (!hasValue || !ReadNumber(value, low, high, target)) {
                result = Failure(QStringLiteral("%1 needs %2 from %3 to %4%5")
                                     .arg(option, QLatin1String(what))
                                     .arg(low)
                                     .arg(high)
                                     .arg(hasValue ? QStringLiteral(", not \"%1\"").arg(value) : QString()));
                return false;
            }
            ++i;
            return true;
        };
        if (option == QLatin1String("--help")) {
            result.Action = TCommandLine::Help;
            return result;
        } else if (option == QLatin1String("--table")) {
            if (!number(0, FuncCount - 1, result.Function, "a function number"))
                return result;
            result.Action = TCommandLine::Table;
        } else if (option == QLatin1String("--snapshot")) {
            if (!hasValue || value.startsWith(QLatin1String("--")))
                return Failure(QStringLiteral("--snapshot needs the name of a PNG file"));
            result.SnapshotFile = value;
            result.Action = TCommandLine::Snapshot;
            ++i;
        } else if (option == QLatin1String("--function")) {
            if (!number(0, FuncCount - 1, result.Function, "a function number"))
                return result;
            functionGiven = true;
        } else if (option == QLatin1String("--width")) {
            if (!number(MinSliceWidth, MaxSliceWidth, result.Width, "a slice width"))
                return result;
            widthGiven = true;
        } else if (option == QLatin1String("--tab")) {
            if (!number(1, 2, result.Tab, "a tab number"))
                return result;
            tabGiven = true;
        } else {
            return Failure(QStringLiteral("unknown option \"%1\"").arg(option));
        }
    }
    if ((functionGiven || widthGiven || tabGiven) && result.Action != TCommandLine::Snapshot)
        return Failure(QStringLiteral("--function, --width and --tab go with --snapshot"));
    return result;
}
