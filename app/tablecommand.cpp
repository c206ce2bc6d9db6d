/*
 * Checks the function number, then writes one line per slice width from MinSliceWidth to
 * MaxSliceWidth with the left sum's area over the summation interval and its percent error.
 */
#include "app/tablecommand.h"

#include "app/funccatalog.h"
#include "charting/formatfixed.h"

#include <QTextStream>

int PrintErrorTable(const QString& functionArgument, QTextStream& out, QTextStream& err)
{
    bool isNumber = false;
    const int function = functionArgument.trimmed().toInt(&isNumber);
    // Text such as "3x" or an empty argument fails toInt and is rejected here.
    if (!isNumber || function < 0 || function >= FuncCount) {
        err << "quadrilo: --table needs a function number from 0 to " << FuncCount - 1 << ", not \""
            << functionArgument << "\"\n";
        return 2;
    }
    for (int width = MinSliceWidth; width <= MaxSliceWidth; ++width) {
        const double area = AreaValue(LeftSum(function, width, SumXLow, SumXHigh));
        out << width << '\t' << FormatArea(area) << '\t' << FormatFixed(1, 4, PercentError(function, width))
            << '\n';
    }
    return 0;
}
