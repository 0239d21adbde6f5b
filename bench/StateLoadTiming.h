#pragma once

#include <juce_core/juce_core.h>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <vector>

// How the state benchmarks time their loads: every state loaded `rounds` times, each over the one
// before it; each state's time is the median of its rounds, and the figures are the median, 99th
// percentile and largest of those times.
namespace quarlow::bench
{
inline double quantile (std::vector<double> values, double q)
{
    if (values.empty())
        return 0.0;
    std::sort (values.begin(), values.end());
    return values[static_cast<size_t> (q * static_cast<double> (values.size() - 1) + 0.5)];
}

template <typename Load>
void timeStateLoads (benchmark::State& state, const std::vector<juce::MemoryBlock>& states, Load&& load, int rounds = 5)
{
    std::vector<std::vector<double>> times (states.size());
    double total = 0.0;
    for (auto _ : state)
    {
        for (int r = 0; r < rounds; ++r)
            for (size_t i = 0; i < states.size(); ++i)
            {
                const auto start = std::chrono::steady_clock::now();
                load (states[i]);
                const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
                times[i].push_back (elapsed.count());
                total += elapsed.count();
            }
        state.SetIterationTime (total);
    }
    std::vector<double> perState;
    for (const auto& t : times)
        perState.push_back (quantile (t, 0.5));
    state.counters["states"] = static_cast<double> (states.size());
    state.counters["median_ms"] = 1.0e3 * quantile (perState, 0.5);
    state.counters["p99_ms"] = 1.0e3 * quantile (perState, 0.99);
    state.counters["max_ms"] = 1.0e3 * quantile (perState, 1.0);
}
} // namespace quarlow::bench
