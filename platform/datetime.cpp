/*
 * Converts between calendar dates and the day-count doubles of TDateTime, and writes them with
 * classic format letters. Dates become days since 1 January 0001 through DaysFromCivil and are
 * shifted by DaysToDay0 to day 0; DecodeDateTime splits off the time and reverses this with
 * CivilFromDays; FormatDateTime decodes once, then walks the pattern token by token. The helpers
 * expect months 1 to 12 and non-negative day counts, which their callers check first.
 */
#include "platform/datetime.h"

#include <array>
#include <cmath>

namespace {

// Days from 1 January 0001 (proleptic Gregorian) to 30 December 1899.
constexpr int64_t DaysToDay0 = 693593;

constexpr std::array<const char*, 12> ShortMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> LongMonthNames = {"January", "February", "March",     "April",
                                                        "May",     "June",     "July",      "August",
                                                        "September", "October", "November", "December"};
constexpr std::array<const char*, 7> ShortDayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> LongDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                     "Thursday", "Friday", "Saturday"};

bool IsLeapYear(int year)
{
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInMonth(int year, int month)
{
    static constexpr std::array<int, 12> days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Months count from 1, so month - 1 picks the table entry; only a leap February differs:
    // (2024, 2) gives 29, (1900, 2) gives 28.
    return month == 2 && IsLeapYear(year) ? 29 : days[size_t(month - 1)];
}

// Days since 1 January 0001 of a civil date (year >= 1).
int64_t DaysFromCivil(int year, int month, int day)
{
    const int64_t y = year - 1;
    // Days of the whole years before `year`, with Gregorian leap days; for 1899-12-30 this is
    // 693230, plus 334 for January to November and 29 for the day, giving DaysToDay0.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m)
        days += DaysInMonth(year, m);
    return days + day - 1;
}

void CivilFromDays(int64_t days, int& year, int& month, int& day)
{
    // 400-year cycles of 146097 days, then centuries, 4-year cycles and years.
    constexpr int64_t Days400 = 146097, Days100 = 36524, Days4 = 1461;
    int64_t y = 1 + 400 * (days / Days400);
    days %= Days400;
    // The clamps to 3 keep a cycle's last day in its last century or year: day 146096 of a
    // 400-year cycle divides to 4 centuries, and day 1460 of a 4-year cycle to 4 years.
    int64_t centuries = std::min<int64_t>(days / Days100, 3);
    y += 100 * centuries;
    days -= centuries * Days100;
    y += 4 * (days / Days4);
    days %= Days4;
    int64_t years = std::min<int64_t>(days / 365, 3);
    y += years;
    days -= years * 365;
    year = int(y);
    month = 1;
    while (days >= DaysInMonth(year, month))
        days -= DaysInMonth(year, month++);
    day = int(days) + 1;
}

QString Padded(int number, int digits)
{
    return QStringLiteral("%1").arg(number, digits, 10, QLatin1Char('0'));
}

bool StartsWithNoCase(const QString& text, qsizetype at, QLatin1String token)
{
    return text.mid(at, token.size()).compare(token, Qt::CaseInsensitive) == 0;
}

// The pattern uses the 12-hour clock when it has an am/pm marker outside quotes.
bool UsesTwelveHours(const QString& pattern)
{
    // Quotes are tracked the way FormatDateTime skips them, so a marker inside a quoted literal
    // does not switch the clock.
    QChar quote;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (StartsWithNoCase(pattern, i, QLatin1String("am/pm"))
                   || StartsWithNoCase(pattern, i, QLatin1String("a/p"))
                   || StartsWithNoCase(pattern, i, QLatin1String("ampm"))) {
            return true;
        }
    }
    return false;
}

// Keeps the case of the pattern's marker: "am/pm" gives "pm", "AM/PM" gives "PM".
QString CasedLike(const QString& marker, const QString& text)
{
    return marker[0].isUpper() ? text.toUpper() : text.toLower();
}

} // namespace

bool TryEncodeDate(int year, int month, int day, TDateTime& result)
{
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return false;
    // 1 January 1900 gives 2; dates before 30 December 1899 give negative whole numbers.
    result = double(DaysFromCivil(year, month, day) - DaysToDay0);
    return true;
}

bool TryEncodeTime(int hour, int minute, int second, int milliSecond, TDateTime& result)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || milliSecond < 0
        || milliSecond > 999)
        return false;
    // Milliseconds over the 86400000 of a day: 06:00 gives 21600000 / 86400000 = 0.25.
    result = (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + milliSecond) / 86400000.0;
    return true;
}

bool DecodeDateTime(TDateTime value, TDateParts& parts)
{
    // Written as a negated test so NaN, for which both comparisons are false, is rejected; the
    // bounds are a day wider because truncation toward zero can still land inside, and the exact
    // check on the day count follows.
    if (!(value >= MinDateTime - 1 && value < MaxDateTime + 1))
        return false;
    double day = std::trunc(value);
    // The fraction is taken positive, so -1.25 gives day -1 with 21600000 milliseconds, 06:00.
    int64_t milliSeconds = std::llround(std::fabs(value - day) * 86400000.0);
    if (milliSeconds >= 86400000) {
        // Rounding reached midnight: the day after, which is the next day number either side of day 0.
        milliSeconds = 0;
        day += 1;
    }
    const int64_t days = int64_t(day) + DaysToDay0;
    if (days < 0 || days > DaysFromCivil(9999, 12, 31))
        return false;
    TDateParts result;
    CivilFromDays(days, result.Year, result.Month, result.Day);
    result.Hour = int(milliSeconds / 3600000);
    result.Minute = int(milliSeconds / 60000 % 60);
    result.Second = int(milliSeconds / 1000 % 60);
    result.MilliSecond = int(milliSeconds % 1000);
    // 1 stands for Sunday, so a Monday at remainder 0 needs the shift by two; 30 December 1899
    // (693593 days, remainder 5) gives 7, Saturday.
    result.DayOfWeek = int(days % 7) + 2; // 1 January 0001 was a Monday
    if (result.DayOfWeek > 7)
        result.DayOfWeek -= 7;
    parts = result;
    return true;
}

QString FormatDateTime(const QString& pattern, TDateTime value)
{
    TDateParts parts;
    if (!DecodeDateTime(value, parts))
        return QString();
    // Decided for the whole pattern before writing, so an h placed before the marker also uses the
    // 12-hour clock.
    const bool twelveHours = UsesTwelveHours(pattern);
    QString text;
    qsizetype i = 0;
    while (i < pattern.size()) {
        const QChar c = pattern[i];
        // Copies the quoted text without its quotes; a quote with no partner takes the rest of the
        // pattern.
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            text += pattern.mid(i + 1, (end < 0 ? pattern.size() : end) - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        if (StartsWithNoCase(pattern, i, QLatin1String("am/pm"))) {
            // Only the first character sets the case, so "Am/pm" writes "AM" or "PM".
            text += CasedLike(pattern.mid(i, 2), parts.Hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
            i += 5;
            continue;
        }
        if (StartsWithNoCase(pattern, i, QLatin1String("a/p"))) {
            text += CasedLike(pattern.mid(i, 1), parts.Hour < 12 ? QStringLiteral("a") : QStringLiteral("p"));
            i += 3;
            continue;
        }
        if (StartsWithNoCase(pattern, i, QLatin1String("ampm"))) {
            text += parts.Hour < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
            i += 4;
            continue;
        }
        // A run of one letter, case ignored, is one token: "dddd" has count 4 and "DdD" count 3.
        const QChar letter = c.toLower();
        qsizetype count = 1;
        while (i + count < pattern.size() && pattern[i + count].toLower() == letter)
            ++count;
        const int hour12 = parts.Hour % 12 == 0 ? 12 : parts.Hour % 12;
        const int hour = twelveHours ? hour12 : parts.Hour;
        switch (letter.unicode()) {
        case 'd':
            text += count == 1 ? QString::number(parts.Day)
                : count == 2   ? Padded(parts.Day, 2)
                : count == 3   ? QLatin1String(ShortDayNames[size_t(parts.DayOfWeek - 1)])
                               : QLatin1String(LongDayNames[size_t(parts.DayOfWeek - 1)]);
            break;
        case 'm':
            text += count == 1 ? QString::number(parts.Month)
                : count == 2   ? Padded(parts.Month, 2)
                : count == 3   ? QLatin1String(ShortMonthNames[size_t(parts.Month - 1)])
                               : QLatin1String(LongMonthNames[size_t(parts.Month - 1)]);
            break;
        // One or two y give the year's last two digits (2005 gives "05"); three or more give four
        // digits.
        case 'y': text += count <= 2 ? Padded(parts.Year % 100, 2) : Padded(parts.Year, 4); break;
        case 'h': text += count == 1 ? QString::number(hour) : Padded(hour, 2); break;
        case 'n': text += count == 1 ? QString::number(parts.Minute) : Padded(parts.Minute, 2); break;
        case 's': text += count == 1 ? QString::number(parts.Second) : Padded(parts.Second, 2); break;
        // Fewer than three z write 7 milliseconds as "7"; three or more write "007".
        case 'z': text += count < 3 ? QString::number(parts.MilliSecond) : Padded(parts.MilliSecond, 3); break;
        default: text += pattern.mid(i, count); break;
        }
        i += count;
    }
    return text;
}
