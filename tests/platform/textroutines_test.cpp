/*
 * Checks the text helpers: finding the nth non-overlapping occurrence, replacing every occurrence,
 * reading a stream as Windows-1252 up to a delimiter, and swapping two values.
 */
#include "platform/textroutines.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

struct FindCase {
    const char* pattern;
    const char* text;
    int start;
    bool ignoreCase;
    int n;
    int expected;
};

TEST(FindNthTextTest, CountsNonOverlappingOccurrencesFromStart)
{
    // Positions are 1-based, and 0 means not found. From 8, the ab at 7 is out of reach, and a
    // start below 1 searches from 1. An n of 0 finds nothing. In aaaa the second aa starts at 3,
    // because the first takes 1 and 2.
    const FindCase cases[] = {
        {"ab", "xxabyyab", 1, false, 2, 7},
        {"ab", "xxabyyab", 8, false, 1, 0},
        {"ab", "xxabyyab", 4, false, 1, 7},
        {"ab", "xxabyyab", -5, false, 1, 3},
        {"ab", "xxabyyab", 1, false, 0, 0},
        {"ab", "xxabyyab", 1, false, 3, 0},
        {"AB", "xxabyyab", 1, false, 1, 0},
        {"AB", "xxabyyab", 1, true, 2, 7},
        {"aa", "aaaa", 1, false, 2, 3},
        {"aa", "aaaa", 1, false, 3, 0},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(FindNthText(c.pattern, c.text, c.start, c.ignoreCase, c.n), c.expected)
            << c.pattern << " in " << c.text << " from " << c.start << " n=" << c.n;
}

TEST(ReplaceAllTextTest, NeverSearchesInsertedText)
{
    EXPECT_EQ(ReplaceAllText("a.b.c", ".", "..", false), "a..b..c");
    // Each of the three a becomes aa once, giving six.
    EXPECT_EQ(ReplaceAllText("aaa", "a", "aa", false), "aaaaaa");
    EXPECT_EQ(ReplaceAllText("Hello hello", "HELLO", "x", true), "x x");
    EXPECT_EQ(ReplaceAllText("Hello hello", "HELLO", "x", false), "Hello hello");
    EXPECT_EQ(ReplaceAllText("%1 and %1", "%1", "", false), " and ");
}

TEST(ReadStreamUntilTest, StopsAfterTheDelimiterAcrossBlockBoundaries)
{
    QByteArray data(250, 'x');
    data += "ab<END>\x80rest";
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    int found = 99;
    // The delimiter matches regardless of case, and the stream is left just after it. 250 x plus
    // ab<END> is 257 characters, so the position is 257.
    const QString text = ReadStreamUntil(buffer, "<end>", found);
    EXPECT_EQ(found, 0);
    EXPECT_EQ(text.size(), 257);
    EXPECT_TRUE(text.endsWith("ab<END>"));
    EXPECT_EQ(buffer.pos(), 257);
    EXPECT_EQ(ReadStreamUntil(buffer, "rest", found), QString(QChar(0x20AC)) + "rest")
        << "bytes are Windows-1252 characters";
    EXPECT_EQ(found, 0);
}

TEST(ReadStreamUntilTest, ReportsAMissingDelimiter)
{
    QByteArray data(600, 'x');
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // 600 bytes with no delimiter run to the end, and found becomes -1, where a match gives 0.
    int found = 0;
    ReadStreamUntil(buffer, "<end>", found);
    EXPECT_EQ(found, -1);
}

TEST(SwapTest, ExchangesIntegersAndReals)
{
    int a = 1, b = 2;
    SwapInt(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    double x = 1.5, y = -2.5;
    SwapReal(x, y);
    EXPECT_EQ(x, -2.5);
    EXPECT_EQ(y, 1.5);
}

} // namespace
