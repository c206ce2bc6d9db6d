/*
 * Turns an inscribed ellipse into inclusive per-row spans over a clipped range of rows. The
 * constructor solves the ellipse equation at each row's pixel centre and widens every span to the
 * middle column(s). Inner shrinks a row's span by a disc-shaped pen, using the spans of the rows
 * within the pen width above and below. Inner therefore needs those neighbouring rows to be among
 * the computed ones.
 */
#include "platform/ellipserows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

TEllipseRows::TEllipseRows(int left, int top, int right, int bottom, int first, int last)
    : boxTop_(top), boxBottom_(bottom)
{
    // Clipping to the box leaves rows outside it with the empty default span from Left and Right.
    first = std::max(first, top);
    last = std::min(last, bottom);
    first_ = first;
    if (last <= first)
        return;
    left_.resize(size_t(last - first));
    right_.resize(size_t(last - first));
    // Edge coordinates: the ellipse runs through the middles of the box's sides.
    const double width = double(right) - left, height = double(bottom) - top;
    const double centreX = left + width / 2, centreY = top + height / 2;
    const double a = width / 2, b = height / 2;
    // Integer middles, computed in 64 bits against overflow: a box 0..10 wide gives middleLeft 4
    // and middleRight 5, and a box 0..9 wide gives 4 for both.
    const int middleLeft = left + int((int64_t(right) - left - 1) / 2), middleRight = left + int((int64_t(right) - left) / 2);
    const int middleTop = top + int((int64_t(bottom) - top - 1) / 2), middleBottom = top + int((int64_t(bottom) - top) / 2);
    for (int y = first; y < last; ++y) {
        int l = left, r = right - 1;
        // Middle rows keep the full width; other rows take the ellipse's half-width at the row
        // centre y + 0.5.
        if (y < middleTop || y > middleBottom) {
            const double t = (y + 0.5 - centreY) / b;
            const double half = a * std::sqrt(std::max(0.0, 1 - t * t));
            // The half-pixel offset with ceil and floor keeps only the columns whose centre x +
            // 0.5 lies within half of centreX.
            l = int(std::ceil(centreX - half - 0.5));
            r = int(std::floor(centreX + half - 0.5));
            // A row too thin for any pixel centre falls back to the middle column(s); the min and
            // max below then make every row reach them, so each row stays one run touching its
            // neighbours.
            if (l > r) {
                l = middleLeft;
                r = middleRight;
            }
            l = std::clamp(std::min(l, middleLeft), left, right - 1);
            r = std::clamp(std::max(r, middleRight), left, right - 1);
        }
        left_[size_t(y - first)] = l;
        right_[size_t(y - first)] = r;
    }
}

void TEllipseRows::Inner(int y, int width, int& innerLeft, int& innerRight) const
{
    innerLeft = 1;
    innerRight = 0;
    int l = Left(y) + width, r = Right(y) - width;
    for (int k = 1; k <= width; ++k) {
        // Rows beyond the box are outside: a pixel that near the top or bottom is boundary.
        if (y - k < boxTop_ || y + k >= boxBottom_)
            return;
        // The horizontal half-width of the pen disc at vertical offset k, rounded down: width 3
        // and k 2 give sqrt(5), so 2.
        const int reach = int(std::sqrt(double(width) * width - double(k) * k));
        for (int row : {y - k, y + k}) {
            // A row outside the computed range counts as unknown, so rows within width of First or
            // Last come back empty.
            if (!Has(row))
                return;
            l = std::max(l, Left(row) + reach);
            r = std::min(r, Right(row) - reach);
        }
    }
    innerLeft = l;
    innerRight = r;
}
