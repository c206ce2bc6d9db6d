#include "charting/graphpane.h"

#include <benchmark/benchmark.h>

namespace {

// Appending is amortised: the list grows by AllocSize items at a time.
void BM_Append100000AfterClearGraf(benchmark::State& state)
{
    TGraphPane chart;
    for (auto _ : state) {
        chart.ClearGraf();
        for (int i = 0; i < 100000; ++i)
            chart.DrawTo(i, i);
        benchmark::DoNotOptimize(chart.Items().Count());
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Append100000AfterClearGraf)->Unit(benchmark::kMicrosecond);

} // namespace
