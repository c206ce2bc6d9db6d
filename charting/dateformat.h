#pragma once

#include "charting/qlbtypes.h"

#include <QChar>
#include <QString>

// How a scale writes dates and times, as a plain value. All zero by default;
// ScaleDefaults() is what every scale starts with.
struct TDateFormat {
    TTimeFormat TimeFormat = tfHHMMSS;
    QChar DateSeparator;
    QChar TimeSeparator;
    TYearLength YearLength = ylNone;
    bool MonthName = false;
    TDateOrder DateOrder = doMMDDYY;
    TDateForTime DateForTime = dtNone;

    bool operator==(const TDateFormat&) const = default;

    // 24-hour time with ":", dates as dd-mmm-yyyy, the date once per day on time scales.
    static TDateFormat ScaleDefaults();

    // The date pattern for the platform's date formatting, e.g. dd"-"mmm"-"yyyy;
    // the separator is always quoted so that any character may serve.
    QString DatePattern() const;
    // The pieces of the patterns: "mmm" or "mm"; "", "yy" or "yyyy"; the separator in double quotes.
    QString MonthPiece() const;
    QString YearPiece() const;
    QString QuotedSeparator() const;
};
