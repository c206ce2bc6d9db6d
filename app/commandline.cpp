/*
 * Turns the program's arguments into a TCommandLine. Both overloads meet in the byte-list one:
 * text is compared as decoded strings, while file names are kept as the raw bytes. One pass reads
 * the options, and each one that takes a value consumes the next argument. Each option may appear
 * once, and only one mode option may be given. After the pass, cross-checks refuse options that do
 * not go with the chosen mode. The first problem found ends parsing with an Error result that
 * carries a message.
 */
#include "app/commandline.h"

#include "app/funccatalog.h"
#include "platform/printabletext.h"

#include <QRegularExpression>

const char* const CommandLineUsage =
    "usage: quadrilo [options]\n"
    "  (no options)           open the simulation window\n"
    "  --table F              print the left sums and percent errors of function F (0..4)\n"
    "                         for every slice width from 1 to 200\n"
    "  --snapshot FILE.png    draw the window without a display and save it as a PNG\n"
    "    --function F         with function F (0..4, default 1)\n"
    "    --width W            with slice width W (1..200, default 50)\n"
    "    --tab 1|2            showing the function chart (1, default) or the error chart (2)\n"
    "  --about-snapshot FILE.png  draw the About box as it shows at start-up and save it\n"
    "    --scale S            with either picture: draw it S times as large, sharp (1 to 4,\n"
    "                         such as 1.5 or 2; default 1), for print\n"
    "  --language-file FILE.itl   use this dictionary instead of the one beside the program\n"
    "  --host                 (with the window or a picture) run as a guest of the host named by\n"
    "                         /serverhandle=SUFFIX: register with it and take its dictionary\n"
    "  --help                 show this text\n"
    "exit status: 0 done, 1 a failure while working (cannot write, no display), 2 bad usage\n"
    "functions: 0 horizontal line, 1 increasing line, 2 decreasing line, 3 semicircle, 4 polynomial\n";

namespace {

// Accepts surrounding blanks, then a base-10 integer within [low, high]; value is left untouched
// on failure. For example, " 3 " with 0..4 gives 3, while "7" or "3.0" fails.
bool ReadNumber(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok || number < low || number > high)
        return false;
    value = number;
    return true;
}

// A plain decimal number such as 2 or 1.5, within the picture scales.
bool ReadScale(const QString& text, double& value)
{
    // One to three digits, optionally a point and one to six more: "2" and "1.5" match, while
    // "-1", ".5", "1,5" and "1e0" do not. "5" matches but then fails the range check, and the
    // negated range test also refuses NaN.
    static const QRegularExpression decimal(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,6})?$"));
    if (!decimal.match(text).hasMatch())
        return false;
    const double number = text.toDouble();
    if (!(number >= MinPictureScale && number <= MaxPictureScale))
        return false;
    value = number;
    return true;
}

// A fresh result, so nothing parsed so far survives into an Error.
TCommandLine Failure(const QString& message)
{
    TCommandLine result;
    result.Action = TCommandLine::Error;
    result.Message = message;
    return result;
}

} // namespace

// Encodes each string in the local 8-bit encoding and parses those bytes, so both overloads take
// the same path.
TCommandLine ParseCommandLine(const QStringList& arguments)
{
    QList<QByteArray> bytes;
    for (const QString& argument : arguments)
        bytes << argument.toLocal8Bit();
    return ParseCommandLine(bytes);
}

TCommandLine ParseCommandLine(const QList<QByteArray>& rawArguments)
{
    // Decoded copies are for comparing option names and numbers; file names are taken from
    // rawArguments, so a name that does not decode cleanly is still used byte for byte.
    QStringList arguments;
    for (const QByteArray& argument : rawArguments)
        arguments << QString::fromLocal8Bit(argument);
    TCommandLine result;
    QStringList given;
    bool modeGiven = false;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments[i];
        // The host link's own switch, in any case, is the link's business.
        if (option.startsWith(QLatin1String("/serverhandle="), Qt::CaseInsensitive))
            continue;
        // Duplicates are found by exact text, and a consumed value is never added to given:
        // "--width 5 --width 6" fails on the second --width, while "--function 1 --width 1"
        // passes.
        if (given.contains(option))
            return Failure(QStringLiteral("%1 is given twice").arg(PrintableText(option)));
        given << option;
        // A value is merely the next argument, if any; the lambdas decide whether it fits.
        const bool hasValue = i + 1 < arguments.size();
        const QString value = hasValue ? arguments[i + 1] : QString();
        // On success the value is consumed by ++i; on failure result becomes the Error that the
        // check after the option chain returns. For example, "--width 0" gives "--width needs a
        // slice width from 1 to 200, not "0"".
        auto number = [&](int low, int high, int& target, const char* what) -> bool {
            if (!hasValue || !ReadNumber(value, low, high, target)) {
                result = Failure(QStringLiteral("%1 needs %2 from %3 to %4%5")
                                     .arg(PrintableText(option), QLatin1String(what))
                                     .arg(low)
                                     .arg(high)
                                     .arg(hasValue ? QStringLiteral(", not \"%1\"").arg(PrintableText(value)) : QString()));
                return false;
            }
            ++i;
            return true;
        };
        auto file = [&](QByteArray& target, const char* what) -> bool {
            // An argument starting with "--" is taken as a forgotten name, so "--snapshot --width
            // 5" reports the missing file instead of writing a file named "--width".
            if (!hasValue || value.startsWith(QLatin1String("--")) || rawArguments[i + 1].isEmpty()) {
                result = Failure(QStringLiteral("%1 needs the name of %2").arg(PrintableText(option), QLatin1String(what)));
                return false;
            }
            target = rawArguments[i + 1];
            ++i;
            return true;
        };
        // Only the first of --help, --table, --snapshot and --about-snapshot may set the mode; a
        // second is refused.
        auto mode = [&](TCommandLine::Mode action) -> bool {
            if (modeGiven) {
                result = Failure(QStringLiteral("%1 cannot go with --help, --table, --snapshot or --about-snapshot")
                                     .arg(PrintableText(option)));
                return false;
            }
            modeGiven = true;
            result.Action = action;
            return true;
        };
        bool ok = true;
        if (option == QLatin1String("--help"))
            ok = mode(TCommandLine::Help);
        else if (option == QLatin1String("--table"))
            ok = mode(TCommandLine::Table) && number(0, FuncCount - 1, result.Function, "a function number");
        else if (option == QLatin1String("--snapshot"))
            ok = mode(TCommandLine::Snapshot) && file(result.SnapshotFile, "a PNG file");
        else if (option == QLatin1String("--about-snapshot"))
            ok = mode(TCommandLine::AboutSnapshot) && file(result.SnapshotFile, "a PNG file");
        else if (option == QLatin1String("--language-file"))
            ok = file(result.LanguageFile, "a dictionary file");
        else if (option == QLatin1String("--host"))
            result.Host = true;
        else if (option == QLatin1String("--function"))
            ok = number(0, FuncCount - 1, result.Function, "a function number");
        else if (option == QLatin1String("--width"))
            ok = number(MinSliceWidth, MaxSliceWidth, result.Width, "a slice width");
        else if (option == QLatin1String("--tab"))
            ok = number(1, 2, result.Tab, "a tab number");
        else if (option == QLatin1String("--scale")) {
            // --scale is handled inline and returns its Error directly, without going through ok.
            ok = hasValue && ReadScale(value, result.Scale);
            if (ok)
                ++i;
            else
                return Failure(QStringLiteral("--scale needs a scale from 1 to 4, such as 1.5 or 2%1")
                                   .arg(hasValue ? QStringLiteral(", not \"%1\"").arg(value) : QString()));
        }
        else
            return Failure(QStringLiteral("unknown option \"%1\"").arg(PrintableText(rawArguments[i])));
        if (!ok)
            return result;
    }
    // Checked after the loop, so the order of options does not matter. --table stores its number
    // in Function without adding "--function" to given, but "--table 2 --function 3" still fails
    // here.
    const bool snapshotOptions = given.contains(QLatin1String("--function")) || given.contains(QLatin1String("--width"))
        || given.contains(QLatin1String("--tab"));
    if (snapshotOptions && result.Action != TCommandLine::Snapshot)
        return Failure(QStringLiteral("--function, --width and --tab go with --snapshot"));
    // Both picture modes take --scale; the window, --table and --help do not.
    const bool picture = result.Action == TCommandLine::Snapshot || result.Action == TCommandLine::AboutSnapshot;
    if (given.contains(QLatin1String("--scale")) && !picture)
        return Failure(QStringLiteral("--scale goes with --snapshot or --about-snapshot"));
    if (!result.LanguageFile.isEmpty() && (result.Action == TCommandLine::Table || result.Action == TCommandLine::Help))
        return Failure(QStringLiteral("--language-file goes with the window, --snapshot or --about-snapshot"));
    if (result.Host && (result.Action == TCommandLine::Table || result.Action == TCommandLine::Help))
        return Failure(QStringLiteral("--host goes with the window, --snapshot or --about-snapshot"));
    // Both give the program its dictionary, so only one of them may be used.
    if (result.Host && !result.LanguageFile.isEmpty())
        return Failure(QStringLiteral("--host takes the dictionary from the host; it cannot go with --language-file"));
    // Fields no option set keep their defaults, such as Width 50 and Tab 1.
    return result;
}
