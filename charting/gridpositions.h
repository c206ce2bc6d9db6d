#pragma once

#include <vector>

// Where the grid lines of one axis go, over [low, high] ordered low to high:
// - step > 0: every multiple of the step from the first one not below low;
// - step < 0 on a linear axis: |step|, from the largest multiple not above low;
// - step 0: the tick values of the axis ruler (low when it drew none);
// - on a logarithmic axis -1 gives decades, -2 the 1-2-5 sequence (starting at
//   the first of 2, 5 or 10 at or above low's leading digit), -3 every digit.
// At most maxCount positions; the loop stops at the high end, which the chart's
// frame marks anyway.
std::vector<double> GridPositions(double low, double high, bool logarithmic, double step,
                                  const std::vector<double>& ticks, int maxCount = 1000);
