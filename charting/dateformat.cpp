/*
 * Builds the pattern strings a scale hands to the platform date formatting. MonthName and
 * YearLength choose the month and year pieces, which are joined with the quoted separator in the
 * order DateOrder gives.
 */
#include "charting/dateformat.h"

TDateFormat TDateFormat::ScaleDefaults()
{
    TDateFormat format;
    format.TimeFormat = tfHHMMSS;
    format.DateSeparator = QLatin1Char('-');
    format.TimeSeparator = QLatin1Char(':');
    format.YearLength = ylYYYY;
    format.MonthName = true;
    format.DateForTime = dtOnePerDay;
    format.DateOrder = doDDMMYY;
    return format;
}

QString TDateFormat::MonthPiece() const
{
    return MonthName ? QStringLiteral("mmm") : QStringLiteral("mm");
}

QString TDateFormat::YearPiece() const
{
    // ylNone, or any other length, yields an empty piece, which drops the year from the patterns
    // built on it.
    return YearLength == ylYY ? QStringLiteral("yy") : YearLength == ylYYYY ? QStringLiteral("yyyy") : QString();
}

QString TDateFormat::QuotedSeparator() const
{
    return QLatin1Char('"') + DateSeparator + QLatin1Char('"');
}

QString TDateFormat::DatePattern() const
{
    const QString month = MonthPiece(), year = YearPiece(), separator = QuotedSeparator();
    const QString day = QStringLiteral("dd");
    if (year.isEmpty())
        return DateOrder == doDDMMYY ? day + separator + month : month + separator + day;
    switch (DateOrder) {
    case doDDMMYY: return day + separator + month + separator + year;
    case doYYMMDD: return year + separator + month + separator + day;
    // doMMDDYY and any unlisted order give month, day, year.
    default: return month + separator + day + separator + year;
    }
}
