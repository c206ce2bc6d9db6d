/*
 * Times the catalog's numeric work: ErrorCurve at 200 for each function index from 0 to FuncCount
 * - 1, labelled by index, and one LeftSum call with the arguments 4, 1, 0 and 1000.
 */
#include "app/funccatalog.h"

#include <benchmark/benchmark.h>
#include <string>

namespace {

// One error curve: 200 left sums, 5973 function evaluations.
void BM_ErrorCurve(benchmark::State& state)
{
    const int function = int(state.range(0));
    // DoNotOptimize keeps the result in use, so the call is not dropped from the timed loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(ErrorCurve(function, 200));
    state.SetLabel("function " + std::to_string(function));
}
BENCHMARK(BM_ErrorCurve)->DenseRange(0, FuncCount - 1)->Unit(benchmark::kMicrosecond);

void BM_LeftSumWidth1(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(LeftSum(4, 1, 0, 1000));
}
BENCHMARK(BM_LeftSumWidth1)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
