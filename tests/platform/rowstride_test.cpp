#include "platform/raster.h"

#include <algorithm>
#include <iterator>

#include <gtest/gtest.h>

namespace {

// Rows of one column, among `rows` from `firstRow` on, in the busiest of the
// 64 sets of 64-byte lines that a first-level data cache has.
int RowsInBusiestSet(qsizetype rowBytes, int rows, int firstRow = 0)
{
    int count[64] = {};
    for (int r = firstRow; r < firstRow + rows; ++r)
        ++count[(qsizetype(r) * rowBytes >> 6) & 63];
    return *std::max_element(std::begin(count), std::end(count));
}

// Distance in bytes from the nearest whole number of pages.
qsizetype FromWholePages(qsizetype rowBytes)
{
    const qsizetype rest = rowBytes % 4096;
    return std::min(rest, 4096 - rest);
}

// The row distances that the benchmarks of tall pictures measured slow (whole
// pages and a few bytes more, a column crowding into a few cache sets, or
// neighbouring rows into one, a multiple of 16 bytes) are never chosen, at
// any width, and a row grows by little.
TEST(BitmapRowsTest, NoWidthGetsARowDistanceThatSlowsColumnsDown)
{
    for (int height : {600, 1080, 2160})
        for (int width = 1; width <= 4200; ++width) {
            SCOPED_TRACE(testing::Message() << width << " x " << height);
            const qsizetype natural = qsizetype(width) * 4, rowBytes = ColumnFriendlyStride(width, height);
            if (natural * height <= 32 * 1024) {
                ASSERT_EQ(rowBytes, natural);
                continue;
            }
            ASSERT_GE(rowBytes, natural);
            ASSERT_LE(rowBytes - natural, 68);
            ASSERT_EQ(rowBytes % 4, 0);
            ASSERT_NE(rowBytes % 16, 0);
            ASSERT_GE(FromWholePages(rowBytes), 24);
            ASSERT_LE(RowsInBusiestSet(rowBytes, std::min(height, 512)), 10);
            for (int first = 0; first + 16 <= std::min(height, 512); first += 16)
                ASSERT_LE(RowsInBusiestSet(rowBytes, 16, first), 2) << "rows " << first << " and on";
        }
}

struct RowsCase {
    int width, height;
    qsizetype rowBytes;
};

// The simulation's chart at 1x and the benchmarks' neighbour of 3840 keep
// their natural rows, and small pictures always do; 1920 and the chart at 2x
// (a multiple of 16 bytes) get a pixel more, 1901 and 3840 two, 1024 nine.
TEST(BitmapRowsTest, OnlyPicturesWithCrowdedColumnsGetLongerRows)
{
    const RowsCase cases[] = {{538, 517, 2152},    {1076, 1034, 4308},   {1901, 1080, 7612},
                              {3821, 2160, 15284}, {100, 80, 400},       {1024, 8, 4096},
                              {1, 1, 4},           {1920, 1080, 7684},   {3840, 2160, 15368},
                              {1024, 768, 4132}};
    for (const RowsCase& c : cases)
        EXPECT_EQ(ColumnFriendlyStride(c.width, c.height), c.rowBytes) << c.width << " x " << c.height;
}

} // namespace
