#pragma once

#include <QtCore/qstring.h>

// A point in time as the classic desktop encodes it: days since 30 December 1899
// in the integer part, the time of day as the fraction. Before day 0 the
// integer part is still the day and the fraction, taken positive, the time:
// -1.25 is 29 December 1899, 06:00. Valid for the years 1 to 9999.
using TDateTime = double;

constexpr TDateTime MinDateTime = -693593.0;      // 1 January 0001
constexpr TDateTime MaxDateTime = 2958465.99999999; // 31 December 9999, end of day

struct TDateParts {
    int Year = 1899, Month = 12, Day = 30;
    int Hour = 0, Minute = 0, Second = 0, MilliSecond = 0;
    int DayOfWeek = 7; // 1 = Sunday .. 7 = Saturday
};

// False for a date outside 1-01-01 .. 9999-12-31 or a day the month does not have.
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
// The fraction of a day of a time; false for hours, minutes, seconds or milliseconds out of range.
bool TryEncodeTime(int hour, int minute, int second, int milliSecond, TDateTime& result);
// Splits a value into its calendar date and time of day (milliseconds rounded);
// false, leaving `parts` alone, outside the valid years or for NaN.
bool DecodeDateTime(TDateTime value, TDateParts& parts);

// Writes a value with the classic format letters: d dd ddd dddd (day, day names),
// m mm mmm mmmm (month, month names), yy yyyy, h hh, n nn (minutes), s ss,
// z zz (milliseconds without leading zeros), zzz (three digits), am/pm a/p ampm
// (12-hour clock; am/pm and a/p keep the pattern's case), literals in double or
// single quotes; any other character stands for itself. Month and day names are
// English. A value outside the valid years gives an empty text.
QString FormatDateTime(const QString& pattern, TDateTime value);
