/*
 * Checks the date arithmetic and formatting. Dates encode as whole days counted from 30 December
 * 1899, with the time of day as the fraction. They decode back into their parts and format with
 * the classic pattern letters.
 */
#include "platform/datetime.h"

#include <gtest/gtest.h>

namespace {

// Builds a date and time as the sum of the encoded day and the encoded time fraction. An
// impossible input fails the test here.
TDateTime At(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0)
{
    TDateTime date = 0, time = 0;
    EXPECT_TRUE(TryEncodeDate(year, month, day, date));
    EXPECT_TRUE(TryEncodeTime(hour, minute, second, ms, time));
    return date + time;
}

TEST(DateTimeTest, EncodesDaysSinceTheLastDaysOf1899)
{
    EXPECT_EQ(At(1899, 12, 30), 0);
    EXPECT_EQ(At(2006, 3, 5), 38781);
    EXPECT_EQ(At(1, 1, 1), MinDateTime);
    EXPECT_EQ(At(9999, 12, 31), 2958465);
    TDateTime unused = 0;
    // 2006 is no leap year, and years 0 and 10000 fall outside 1 to 9999.
    EXPECT_FALSE(TryEncodeDate(2006, 2, 29, unused));
    EXPECT_FALSE(TryEncodeDate(0, 1, 1, unused));
    EXPECT_FALSE(TryEncodeDate(10000, 1, 1, unused));
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, unused));

    TDateParts parts;
    ASSERT_TRUE(DecodeDateTime(At(2004, 2, 29, 23, 59, 58, 999), parts));
    EXPECT_EQ(parts.Year, 2004);
    EXPECT_EQ(parts.Month, 2);
    EXPECT_EQ(parts.Day, 29);
    EXPECT_EQ(parts.Hour, 23);
    EXPECT_EQ(parts.Second, 58);
    EXPECT_EQ(parts.MilliSecond, 999);
    // Decoding refuses a value beyond the year 9999, and NaN, instead of producing parts.
    EXPECT_FALSE(DecodeDateTime(1e9, parts));
    EXPECT_FALSE(DecodeDateTime(std::nan(""), parts));
}

TEST(DateTimeTest, FormatsWithTheClassicLetters)
{
    struct FormatCase {
        const char* pattern;
        TDateTime value;
        const char* expected;
    };
    const TDateTime sunday = At(2006, 3, 5, 13, 5, 7, 50);
    // Double-quoted text is copied, and a doubled quote inside single quotes yields nothing. For
    // 50 ms, zz gives 50 and zzz pads it to 050. At 0:30 the 12-hour clock shows 12. In the last
    // case, -1.25 is day -1, 29 December, plus a quarter day, 06:00.
    const FormatCase cases[] = {
        {R"(dd"-"mmm"-"yyyy)", At(2006, 3, 5), "05-Mar-2006"},
        {"d/m/yy", sunday, "5/3/06"},
        {"dddd d mmmm yyyy", sunday, "Sunday 5 March 2006"},
        {"ddd", sunday, "Sun"},
        {R"(hh":"nn":"ss.zz)", sunday, "13:05:07.50"},
        {"hh:nn:ss.zzz", sunday, "13:05:07.050"},
        {"h:nnam/pm", sunday, "1:05pm"},
        {"h:nnAM/PM", At(2006, 3, 5, 0, 30), "12:30AM"},
        {"ha/p", At(2006, 3, 5, 9), "9a"},
        {"hh 'o''clock'", At(2006, 3, 5, 9), "09 oclock"},
        {R"(h"h"nn)", At(2006, 3, 5, 9, 7), "9h07"},
        // before day 0 the fraction is the positive time of day
        {"dd-mmm-yyyy hh:nn", -1.25, "29-Dec-1899 06:00"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(FormatDateTime(c.pattern, c.value).toStdString(), c.expected) << c.pattern;
    EXPECT_TRUE(FormatDateTime("yyyy", 5e6).isEmpty()) << "beyond the year 9999";
}

} // namespace
