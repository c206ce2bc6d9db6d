#pragma once

#include <QtCore/qobjectdefs.h>
#include <QString>
#include <cstdint>

namespace Np {
Q_NAMESPACE
enum TDisplay : uint8_t {
    dtFloat, dtFixP, dtExp, dtHex, dtZeroInt, dtInt, dtDateTime, dtState, dtBin, dtOct, dtDeg, dtDegMin, dtDegMinSec
};
Q_ENUM_NS(TDisplay)
} // namespace Np

using Np::TDisplay;
using enum Np::TDisplay;

// What a numeric label writes for its value, before the width check.
struct TNumberFormat {
    TDisplay DisplayType = dtFixP;
    int Precision = 2;
    bool Comma = false;
    bool ForcePlusSign = false;
    QString OverflowIndicator = QStringLiteral("*********");
    QString StateText = QStringLiteral("undefined");
    QString DTFormat = QStringLiteral("mmm-dd, yyyy");
};

// The value as text by display type: numbers with "." or "," as the format asks
// (whatever the locale), the overflow indicator for values out of a type's range
// and for values that are not finite numbers.
QString NumberText(const TNumberFormat& format, double value);
