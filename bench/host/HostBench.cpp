// Plays the same lines through Quarlow's VST3 (the framework's VST3 hosting) and through an LV2
// instrument (lilv), interleaved in one run, and reports each one's speed in times real time.
// Timed as the benchmark program times the processor (LineTimes.h): thread CPU time per block,
// less the clock's own cost.
//
//   taskset -c 3 build/bench/host/quarlow_host_bench [--rounds 7] [--seconds 10] [--factory]
//       [--plays 3] [--lv2 URI] [--vst3 BUNDLE]
//
// Cases: the bench's bass line (two bars of sixteenths with rests and ties) on A1 as written and
// transposed to E1, and one E1 held for the whole run; each synth plays its own initial sound.
// Every round loads both anew (not timed) and alternates which plays first. --factory also plays
// the bass line through every factory program of the VST3: its median and slowest, and the worst
// 99.9th-percentile block over the median block.
#include "../LineTimes.h"
#include "Lv2Instrument.h"
#include "Vst3Instrument.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace quarlow::bench;

// Settings for one run, with the values used when the command line leaves them alone.
struct Options
{
    int rounds = 7;
    double seconds = 10.0;
    bool factory = false;
    // Cleared by --factory-only, which skips the comparison and goes straight to the factory
    // programs.
    bool lines = true;
    int plays = 3;
    std::string lv2 = "http://synthv1.sourceforge.net/lv2";
    std::string vst3; // the built bundle when empty
};

// Shared by the functions below: the loaders take no arguments, so they read their paths from
// here. main fills it before anything is loaded.
Options options; // as parsed from the command line

// Walks the arguments once, and an unknown argument is passed over. Numbers are clamped from
// below: "--rounds abc" reads as 0 and becomes 1, so the medians always have at least one play to
// work on.
Options parse (int argc, char** argv)
{
    Options parsed;
    for (int i = 1; i < argc; ++i)
    {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not read it again as an
        // option. At the end of the line it gives an empty string, which the numeric options turn
        // into their minimum.
        const auto value = [&] { return i + 1 < argc ? std::string (argv[++i]) : std::string(); };
        if (arg == "--rounds")
            parsed.rounds = std::max (1, std::atoi (value().c_str()));
        else if (arg == "--seconds")
            parsed.seconds = std::max (0.1, std::atof (value().c_str()));
        else if (arg == "--factory")
            parsed.factory = true;
        else if (arg == "--factory-only")
            parsed.factory = true, parsed.lines = false;
        else if (arg == "--plays")
            parsed.plays = std::max (1, std::atoi (value().c_str()));
        else if (arg == "--lv2")
            parsed.lv2 = value();
        else if (arg == "--vst3")
            parsed.vst3 = value();
    }
    return parsed;
}

// A line's events, block by block.
using BlockEvents = std::vector<std::vector<NoteEvent>>;

// Sorts a line into blocks ahead of time, so that no such work falls inside the timed call. Events
// keep their given order within a block, so they must come in order of time for process() to get
// rising offsets.
BlockEvents eventsByBlock (const std::vector<Event>& events, int numBlocks)
{
    BlockEvents blocks ((std::size_t) numBlocks);
    for (const auto& e : events)
    {
        // With blocks of 512, for example, sample 1300 goes to block 2 at offset 276. An event
        // past the last block is dropped.
        const int block = e.sample / blockSize;
        if (block < numBlocks)
            blocks[(std::size_t) block].push_back ({ e.sample % blockSize, e.note, e.velocity });
    }
    return blocks;
}

// A transpose of 0 leaves the line on A1 (note 33), and -5 brings it down to E1 (note 28), the
// note the held case uses.
BlockEvents bassLine (int transpose, int numBlocks)
{
    auto events = scriptBassLine (numBlocks * blockSize);
    for (auto& e : events)
        e.note += transpose;
    return eventsByBlock (events, numBlocks);
}

// One note-on at the first sample and no note-off, so the note sounds until the run ends.
BlockEvents heldNote (int note, int numBlocks)
{
    return eventsByBlock ({ { 0, note, 100 } }, numBlocks);
}

// Plays the line once from the synth's present state and keeps one time per block, so that several
// plays of the same line can be compared block by block.
LineTimes play (HostedInstrument& synth, const BlockEvents& line)
{
    LineTimes times;
    times.blockSeconds.resize (line.size());
    times.timerSeconds = timerOverheadSeconds();
    std::vector<float> left ((std::size_t) blockSize), right ((std::size_t) blockSize);
    for (std::size_t block = 0; block < line.size(); ++block)
    {
        const double before = threadSeconds();
        synth.process (line[block], left.data(), right.data(), blockSize);
        // Taking off the clock's cost can push a very short block below zero, so it is held at 0.
        const double elapsed = std::max (0.0, threadSeconds() - before - times.timerSeconds);
        times.blockSeconds[block] = elapsed;
        times.totalSeconds += elapsed;
        // The peak is read after the clock has stopped, so this scan does not count as synth time.
        // The checksum adds up the block peaks: 0 means the whole play was silent.
        float peak = 0.0f;
        for (int i = 0; i < blockSize; ++i)
            peak = std::max ({ peak, std::abs (left[(std::size_t) i]), std::abs (right[(std::size_t) i]) });
        times.checksum += peak;
    }
    return times;
}

// How far the slow blocks stand out: a median of 100 microseconds and a 99.9th percentile of 150
// give 1.5. A median of 0, possible since times are clamped there, gives 0 instead of a division
// by zero.
double tailRatio (const LineTimes& times)
{
    const double middle = times.quantile (0.5);
    return middle > 0.0 ? times.quantile (0.999) / middle : 0.0;
}

juce::File vst3Bundle()
{
    if (! options.vst3.empty())
        return juce::File (options.vst3);
    // <bundle>/Contents/x86_64-linux/Quarlow.so
    return juce::File (QUARLOW_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

// Prints the reason for a failure itself and returns null, so the caller need only stop.
std::unique_ptr<HostedInstrument> loadQuarlow()
{
    std::string error;
    auto synth = Vst3Instrument::load (vst3Bundle(), hostRate, blockSize, error);
    if (synth == nullptr)
        std::fprintf (stderr, "Quarlow: %s\n", error.c_str());
    return synth;
}

std::unique_ptr<HostedInstrument> loadLv2()
{
    std::string error;
    auto synth = Lv2Instrument::load (options.lv2, hostRate, blockSize, error);
    if (synth == nullptr)
        std::fprintf (stderr, "LV2: %s\n", error.c_str());
    return synth;
}

struct LineCase
{
    const char* name;
    BlockEvents line;
};

// Plays each case on both synths in every round, prints each round as it ends, then prints a table
// of medians.
void compareLines (int numBlocks)
{
    const std::vector<LineCase> cases { { "bass line on E1", bassLine (-5, numBlocks) },
                                        { "bass line on A1", bassLine (0, numBlocks) },
                                        { "held E1", heldNote (28, numBlocks) } };
    // The order here sets the index used throughout: 0 is Quarlow and 1 the LV2 synth, in names,
    // plays and speeds alike.
    const std::vector<std::function<std::unique_ptr<HostedInstrument>()>> loaders { loadQuarlow, loadLv2 };
    std::string names[2];

    // plays[case][synth]
    std::vector<std::array<std::vector<LineTimes>, 2>> plays (cases.size());
    for (int round = 0; round < options.rounds; ++round)
    {
        for (std::size_t c = 0; c < cases.size(); ++c)
        {
            for (int k = 0; k < 2; ++k)
            {
                // Round 0 starts case 0 with Quarlow and case 1 with the LV2 synth; round 1 swaps
                // both.
                const int which = (round + (int) c + k) % 2; // alternate who goes first
                // The instance lives for this one play and is gone before the other synth loads,
                // so no voices or tails carry over.
                auto synth = loaders[(std::size_t) which]();
                if (synth == nullptr)
                    std::exit (1);
                names[which] = synth->name();
                plays[c][(std::size_t) which].push_back (play (*synth, cases[c].line));
            }
            const auto& q = plays[c][0].back();
            const auto& s = plays[c][1].back();
            std::printf ("round %d  %-16s  %s %7.1fx   %s %7.1fx   ratio %.3f\n", round + 1, cases[c].name, names[0].c_str(), q.realtime(),
                         names[1].c_str(), s.realtime(), q.realtime() / s.realtime());
            std::fflush (stdout);
        }
    }

    std::printf ("\nMedian over %d rounds, %g s each, block %d at %g Hz (times real time; tail: 99.9th-percentile block over the median block)\n",
                 options.rounds, options.seconds, blockSize, hostRate);
    std::printf ("%-16s | %-22s | %-22s | %-8s | %-10s | %-10s | %s\n", "case", names[0].c_str(), names[1].c_str(), "ratio",
                 "ratios", "", "Quarlow tail (plain / least per block)");
    for (std::size_t c = 0; c < cases.size(); ++c)
    {
        std::vector<double> speeds[2], ratios;
        for (int k = 0; k < 2; ++k)
            for (const auto& p : plays[c][(std::size_t) k])
                speeds[k].push_back (p.realtime());
        // Each ratio pairs two plays of the same round, which ran close together in time. Both
        // lists are equally long, since a failed load ends the program.
        for (std::size_t r = 0; r < speeds[0].size(); ++r)
            ratios.push_back (speeds[0][r] / speeds[1][r]);
        // Speeds are in times real time, so higher is faster: 200x against 100x prints a ratio of
        // 2.000.
        const auto q = median (speeds[0]), s = median (speeds[1]);
        const auto all = joinPlays (plays[c][0]);
        // When the plays do not agree, the joined figures stand in, and the two tail figures in
        // the row come out the same.
        const auto least = playsAgree (plays[c][0]) ? leastPerBlock (plays[c][0]) : all;
        std::printf ("%-16s | %20.1fx | %20.1fx | %8.3f | %.3f..%.3f | least %.1fx | %.2f / %.2f\n", cases[c].name, q, s, q / s,
                     *std::min_element (ratios.begin(), ratios.end()), *std::max_element (ratios.begin(), ratios.end()),
                     least.realtime(), tailRatio (all), tailRatio (least));
    }
}

// Times the bass line on each program, with a fresh instance for every play, then sums up across
// programs.
void factoryPrograms (int numBlocks)
{
    const auto line = bassLine (0, numBlocks);
    auto probe = Vst3Instrument::load (vst3Bundle(), hostRate, blockSize, *std::make_unique<std::string>());
    if (probe == nullptr)
        return;
    const int numPrograms = probe->getInstance().getNumPrograms();
    // The probe served to count the programs. It is released here so that it is not alive beside
    // the timed instances.
    probe.reset();

    struct Figures
    {
        std::string name;
        double realtime, least, tail, leastTail;
    };
    std::vector<Figures> figures;
    std::vector<float> left ((std::size_t) blockSize), right ((std::size_t) blockSize);
    for (int program = 0; program < numPrograms; ++program)
    {
        std::vector<LineTimes> plays;
        std::string name;
        for (int p = 0; p < options.plays; ++p)
        {
            std::string error;
            auto synth = Vst3Instrument::load (vst3Bundle(), hostRate, blockSize, error);
            auto& instance = synth->getInstance();
            instance.setCurrentProgram (program);
            name = instance.getProgramName (program).toStdString();
            // The program change reaches the plug-in's processor with a block: not timed.
            for (int settle = 0; settle < 4; ++settle)
                synth->process ({}, left.data(), right.data(), blockSize);
            plays.push_back (play (*synth, line));
        }
        const auto all = joinPlays (plays);
        const auto least = playsAgree (plays) ? leastPerBlock (plays) : all;
        figures.push_back ({ name, all.realtime(), least.realtime(), tailRatio (all), tailRatio (least) });
        std::printf ("program %3d %-28s %7.1fx  least %7.1fx  tail %.2f / %.2f  checksum %.3f\n", program, name.c_str(),
                     all.realtime(), least.realtime(), tailRatio (all), tailRatio (least), plays.front().checksum);
        std::fflush (stdout);
    }
    // The medians and the dereferenced minimum and maximum below need at least one program.
    if (figures.empty())
        return;

    // One value per program in each list, so the medians below are taken across programs, not
    // across blocks.
    std::vector<double> speeds, leastSpeeds, tails, leastTails;
    for (const auto& f : figures)
        speeds.push_back (f.realtime), leastSpeeds.push_back (f.least), tails.push_back (f.tail), leastTails.push_back (f.leastTail);
    const auto slowest = std::min_element (figures.begin(), figures.end(), [] (auto& a, auto& b) { return a.realtime < b.realtime; });
    // Searched for separately, since the slowest program by least time per block may be another
    // one than the slowest by joined time.
    const auto slowestLeast = std::min_element (figures.begin(), figures.end(), [] (auto& a, auto& b) { return a.least < b.least; });
    std::printf ("\n%zu factory programs through the VST3, %d plays each:\n", figures.size(), options.plays);
    std::printf ("  median %.1fx (least per block %.1fx)\n", median (speeds), median (leastSpeeds));
    std::printf ("  slowest %.1fx \"%s\"; least per block %.1fx \"%s\"\n", slowest->realtime, slowest->name.c_str(), slowestLeast->least,
                 slowestLeast->name.c_str());
    std::printf ("  tail of the median program %.2f (least per block %.2f); worst %.2f (least per block %.2f)\n", median (tails),
                 median (leastTails), *std::max_element (tails.begin(), tails.end()), *std::max_element (leastTails.begin(), leastTails.end()));
}
} // namespace

int main (int argc, char** argv)
{
    // The last argument, 0, keeps a value already set in the environment. This comes before any
    // plug-in is loaded, so a toolkit started by one finds it.
    setenv ("QT_QPA_PLATFORM", "offscreen", 0); // the LV2 plug-in may start a GUI toolkit
    options = parse (argc, argv);
    // Declared ahead of the runs so that it outlives every hosted plug-in.
    juce::ScopedJuceInitialiser_GUI framework;
    // Rounds down to whole blocks: 10 s at 48000 Hz in blocks of 512 would be 937 blocks, not
    // 937.5.
    const int numBlocks = static_cast<int> (hostRate * options.seconds) / blockSize;
    if (options.lines)
        compareLines (numBlocks);
    if (options.factory)
        factoryPrograms (numBlocks);
    return 0;
}
