#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

// Interleaved rounds: a program registers each of its cases once per round, in
// turn, so that the load of a shared machine falls on all of them alike. The
// reporter keeps every run's processor time per iteration under its name (on a
// loaded machine the time on the wall counts the waits for a core too); only
// ratios of cases measured side by side are worth comparing between runs.
class TRoundsReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times_[run.run_name.function_name].push_back(run.GetAdjustedCPUTime());
    }

    // The times of each round, in order; empty when the case was not run (a filter).
    std::vector<double> Times(const std::string& name) const
    {
        const auto found = times_.find(name);
        return found == times_.end() ? std::vector<double>{} : found->second;
    }

private:
    std::map<std::string, std::vector<double>> times_;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The median of the ratios of each round's pair a / b.
inline double MedianRatio(const std::vector<double>& a, const std::vector<double>& b)
{
    std::vector<double> ratios;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
        ratios.push_back(a[i] / b[i]);
    return Median(ratios);
}

// How long a registered case runs in each round: a fixed number of iterations
// when given (so that callgrind counts the same work every time), else 0.2 s.
inline void TimeInRounds(benchmark::internal::Benchmark* timed, int iterations)
{
    timed->Unit(benchmark::kMicrosecond);
    if (iterations > 0)
        timed->Iterations(iterations);
    else
        timed->MinTime(0.2);
}

// Runs what is registered; `arguments` are those left for the benchmark library.
inline void RunRounds(std::vector<char*> arguments, TRoundsReporter& reporter)
{
    int count = int(arguments.size());
    benchmark::Initialize(&count, arguments.data());
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
