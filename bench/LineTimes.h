#pragma once

#include "BassLineScript.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

// How the speed cases time a line block by block, and what they make of the times: the thread's
// CPU clock, the machine's own tail, each block's least time over several plays. Nothing here
// knows what plays the line, so a host harness times a loaded plug-in the same way.
namespace quarlow::bench
{
inline double threadSeconds() noexcept
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double> (t.tv_sec) + 1.0e-9 * static_cast<double> (t.tv_nsec);
}

// The middle value (of an even count, the upper middle one); 0 for none.
inline double median (std::vector<double> values)
{
    if (values.empty())
        return 0.0;
    const auto middle = values.begin() + (std::ptrdiff_t) (values.size() / 2);
    std::nth_element (values.begin(), middle, values.end());
    return *middle;
}

// The thread's CPU clock has no fast path: each reading is a system call, and the part of the two
// calls that falls between their readings (about 1.2 us on a virtual machine, a twentieth of a
// cheap block) would count as the callback's. The median of many empty intervals measures it, to
// be taken off every block. What the calls leave behind in caches and predictors stays counted:
// a host's audio thread, too, comes back from a system call before each block.
inline double timerOverheadSeconds()
{
    std::vector<double> empty (1001);
    for (auto& interval : empty)
    {
        const double before = threadSeconds();
        interval = threadSeconds() - before;
    }
    return median (std::move (empty));
}

// QUARLOW_BENCH_SHORT=1 shortens every case, for instruction counts under callgrind.
inline bool shortRun()
{
    const char* value = std::getenv ("QUARLOW_BENCH_SHORT");
    return value != nullptr && *value != '\0' && *value != '0';
}

// What one play of the line measured: thread CPU time per block, less the clock's own cost, and a
// checksum of the output.
struct LineTimes
{
    std::vector<double> blockSeconds;
    double totalSeconds = 0.0;
    double timerSeconds = 0.0; // the clock's cost taken off each block
    float checksum = 0.0f;

    double audioSeconds() const noexcept { return static_cast<double> (blockSeconds.size() * blockSize) / hostRate; }
    double realtime() const noexcept { return totalSeconds > 0.0 ? audioSeconds() / totalSeconds : 0.0; }

    // The block time at rank fraction q (0.5 the median, 0.999 the 99.9th percentile).
    double quantile (double q) const
    {
        if (blockSeconds.empty())
            return 0.0;
        auto sorted = blockSeconds;
        const auto rank = static_cast<std::size_t> (q * static_cast<double> (sorted.size() - 1));
        std::nth_element (sorted.begin(), sorted.begin() + (std::ptrdiff_t) rank, sorted.end());
        return sorted[rank];
    }

    double slowest() const { return blockSeconds.empty() ? 0.0 : *std::max_element (blockSeconds.begin(), blockSeconds.end()); }
};

// The machine's own tail, to read a case's beside: numBlocks blocks of fixed arithmetic (one
// dependent chain, no memory, no branch that varies), each about as long as blockSeconds, timed
// as the line's blocks are; their 99.9th-percentile block over their median block. On an idle
// core that is close to 1. What it shows above that (interrupts charged to the thread, a virtual
// machine's exits, a neighbour's traffic in shared caches) strikes the line's blocks as well.
inline double machineTailRatio (double blockSeconds, int numBlocks)
{
    volatile double sink = 0.0;
    const auto work = [&sink] (long iterations) noexcept
    {
        double x = 1.0;
        for (long i = 0; i < iterations; ++i)
            x = x * 1.0000001 + 1.0e-9;
        sink = x;
    };
    const double timer = timerOverheadSeconds();
    constexpr long probe = 200000;
    const double before = threadSeconds();
    work (probe);
    const double perIteration = std::max (1.0e-12, (threadSeconds() - before - timer) / static_cast<double> (probe));
    const auto iterations = std::max (1L, static_cast<long> (blockSeconds / perIteration));

    LineTimes times;
    times.blockSeconds.resize ((std::size_t) std::max (1, numBlocks));
    for (auto& seconds : times.blockSeconds)
    {
        const double start = threadSeconds();
        work (iterations);
        seconds = std::max (0.0, threadSeconds() - start - timer);
    }
    const double middle = times.quantile (0.5);
    return middle > 0.0 ? times.quantile (0.999) / middle : 0.0;
}

// What the machine adds to a block (an interrupt or a virtual machine's exit charged to the
// thread, a neighbour in shared caches) strikes different blocks in each play of the same line from
// the same start; a burst of our own work strikes the same block every time. Each block's least
// time over the plays therefore keeps ours and drops most of the machine's: near what an idle core
// measures. The plays must render the same line (their checksums agree).
inline LineTimes leastPerBlock (const std::vector<LineTimes>& plays)
{
    if (plays.empty())
        return {};
    LineTimes least = plays.front();
    for (const auto& play : plays)
    {
        for (std::size_t block = 0; block < least.blockSeconds.size() && block < play.blockSeconds.size(); ++block)
            least.blockSeconds[block] = std::min (least.blockSeconds[block], play.blockSeconds[block]);
        least.timerSeconds = std::max (least.timerSeconds, play.timerSeconds);
    }
    least.totalSeconds = 0.0;
    for (const double seconds : least.blockSeconds)
        least.totalSeconds += seconds;
    return least;
}

// Every block of every play as it came, one after another: the plain figures.
inline LineTimes joinPlays (const std::vector<LineTimes>& plays)
{
    if (plays.empty())
        return {};
    LineTimes all = plays.front();
    for (std::size_t play = 1; play < plays.size(); ++play)
    {
        all.blockSeconds.insert (all.blockSeconds.end(), plays[play].blockSeconds.begin(), plays[play].blockSeconds.end());
        all.totalSeconds += plays[play].totalSeconds;
        all.timerSeconds = std::max (all.timerSeconds, plays[play].timerSeconds);
    }
    return all;
}

// Whether the plays rendered the same line, which leastPerBlock needs.
inline bool playsAgree (const std::vector<LineTimes>& plays)
{
    return std::all_of (plays.begin(), plays.end(), [&] (const LineTimes& play)
                        { return play.checksum == plays.front().checksum && play.blockSeconds.size() == plays.front().blockSeconds.size(); });
}

// QUARLOW_BENCH_HEAVIEST=n prints the n slowest blocks of a line's times (index, start sample and
// microseconds, slowest first) to stderr, to see what the tail is made of.
inline void printHeaviestBlocks (const char* name, const LineTimes& times)
{
    const char* value = std::getenv ("QUARLOW_BENCH_HEAVIEST");
    const int wanted = value != nullptr ? std::atoi (value) : 0;
    if (wanted <= 0 || times.blockSeconds.empty())
        return;
    std::vector<std::size_t> order (times.blockSeconds.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    const auto count = std::min (order.size(), static_cast<std::size_t> (wanted));
    std::partial_sort (order.begin(), order.begin() + (std::ptrdiff_t) count, order.end(),
                       [&] (std::size_t a, std::size_t b) { return times.blockSeconds[a] > times.blockSeconds[b]; });
    std::fprintf (stderr, "%s: median %.2f us; slowest blocks:\n", name, 1.0e6 * times.quantile (0.5));
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf (stderr, "  block %zu (sample %zu) %.2f us\n", order[i], order[i] * (std::size_t) blockSize,
                      1.0e6 * times.blockSeconds[order[i]]);
}

// How many times the speed cases play their line: one under QUARLOW_BENCH_SHORT, where the
// instruction count per host sample assumes a single play.
inline int numPlays()
{
    return shortRun() ? 1 : 5;
}

// numPlays() plays of the line from the same start: playOnce() makes a fresh processor, plays the
// line through it and returns what that play measured.
template <typename PlayOnce>
std::vector<LineTimes> playSeveralTimes (PlayOnce&& playOnce)
{
    std::vector<LineTimes> plays;
    for (int play = 0; play < numPlays(); ++play)
        plays.push_back (playOnce());
    return plays;
}

} // namespace quarlow::bench
