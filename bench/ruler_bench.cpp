/*
 * Times Paint of a 400 x 60 axis ruler in two cases: a linear range of 0 to 1000 with number
 * labels, and one calendar day with date-time labels.
 */
#include "charting/axisruler.h"
#include "platform/datetime.h"

#include <benchmark/benchmark.h>

namespace {

void PaintRuler(benchmark::State& state, double low, double high, TFigType labelType)
{
    // The ruler is sized and ranged once, before the loop, so only Paint is timed.
    TAxisRuler ruler;
    ruler.resize(400, 60);
    ruler.SetLabelType(labelType);
    ruler.SetRangeLow(low);
    ruler.SetRangeHigh(high);
    for (auto _ : state)
        ruler.Paint();
}

void BM_RulerPaintLinear(benchmark::State& state)
{
    PaintRuler(state, 0, 1000, ftNum);
}
BENCHMARK(BM_RulerPaintLinear)->Unit(benchmark::kMicrosecond);

void BM_RulerPaintOneDayCalendar(benchmark::State& state)
{
    TDateTime day = 0;
    TryEncodeDate(2006, 3, 5, day);
    PaintRuler(state, day, day + 1, ftDateTime);
}
BENCHMARK(BM_RulerPaintOneDayCalendar)->Unit(benchmark::kMicrosecond);

} // namespace
