// The checks plug-in validators make, run on the built Quarlow.clap as a host loads it: parameter
// values and texts under random values and junk, audio at every rate and block size, automation
// in 32-sample blocks, rate changes, state loads and parameter writes while the audio thread
// works, hostile state data and a fuzzed transport. The descriptor, the state round trip, the
// allocation count in process and the ten thousand blocks from another thread are checked in
// the other files of this folder and not repeated here.
#include "HostQueries.h"
#include "MemoryStreams.h"
#include "ModulePlugin.h"
#include "ParameterIdsForTests.h"
#include "WrappedProcessor.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/AllocationGuard.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <thread>

using namespace quarlow::clap_test;

namespace
{
constexpr double allRates[] { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr std::uint32_t allBlockSizes[] { 1, 17, 64, 512, 4096 };

// The text the plug-in shows for a value, or nothing when it refuses.
std::optional<std::string> textOf (const PluginUnderTest& p, clap_id id, double value)
{
    char buffer[CLAP_NAME_SIZE] {};
    if (! p.params->value_to_text (p.plugin, id, value, buffer, sizeof (buffer)))
        return std::nullopt;
    return std::string (buffer);
}

std::optional<double> valueOf (const PluginUnderTest& p, clap_id id, const std::string& text)
{
    double value = std::nan ("");
    if (! p.params->text_to_value (p.plugin, id, text.c_str(), &value))
        return std::nullopt;
    return value;
}

// A value a host could send: anywhere in the range, and whole numbers for a stepped parameter.
double randomValueFor (const clap_param_info_t& info, std::mt19937& rng)
{
    const double value = std::uniform_real_distribution<double> (info.min_value, info.max_value) (rng);
    return (info.flags & CLAP_PARAM_IS_STEPPED) != 0 ? std::round (value) : value;
}

int randomBelow (std::mt19937& rng, int limit) { return std::uniform_int_distribution<int> (0, limit - 1) (rng); }

// Where a block first holds a sample that is not finite or is denormal; empty when clean. The
// test host fills the output with NaN before each call, so a sample left unwritten shows here too.
std::string badSampleIn (const StereoOutput& output, std::uint32_t frames)
{
    for (const auto* channel : { &output.left, &output.right })
        if (const auto i = firstBadSample (*channel, frames); i >= 0)
            return std::string (channel == &output.left ? "left[" : "right[") + std::to_string (i)
                   + "] = " + std::to_string ((*channel)[static_cast<std::size_t> (i)]);
    return {};
}

struct ClapBattery : public testing::Test, public ModulePlugin
{
    void SetUp() override
    {
        ASSERT_TRUE (plugin.init());
        infos = parameterInfos (plugin);
        ASSERT_FALSE (infos.empty());
    }

    std::vector<clap_param_info_t> infos;
};
} // namespace

TEST_F (ClapBattery, RandomValuesSurviveTheirTextsAndJunkTextsAreHarmless)
{
    std::mt19937 rng (9);
    const std::string junk[] { "", " ", "-", "+", ".", "nan", "inf", "-inf", "1e999", "-1e999", "999999999999999999999",
                               "0x10", "12 kHz", "-12 dB", "50 %", "3 s", "120 ms", "on", "off", "abc", "1/4", "%s%n",
                               "\xe2\x88\x92" "6 dB", "\xff\xfe\xfd", "\xc3", std::string (5000, '9'), std::string (5000, 'x') };
    const double farOutside[] { -1.0e300, -1.0e9, 1.0e9, 1.0e300 };

    for (const auto& info : infos)
    {
        const double before = plugin.paramValue (info.id);
        for (int trial = 0; trial < 12; ++trial)
        {
            const double value = trial == 0 ? info.min_value : trial == 1 ? info.max_value : randomValueFor (info, rng);
            const auto shown = textOf (plugin, info.id, value);
            ASSERT_TRUE (shown.has_value() && ! shown->empty()) << info.name << " at " << value;
            const auto parsed = valueOf (plugin, info.id, *shown);
            ASSERT_TRUE (parsed.has_value()) << info.name << " refuses its own text \"" << *shown << "\"";
            ASSERT_TRUE (std::isfinite (*parsed) && *parsed >= info.min_value && *parsed <= info.max_value)
                << info.name << " \"" << *shown << "\" -> " << *parsed;

            // The value read back lies within the text's resolution of the value shown: it shows
            // the same text, and so does everything between the two. A stepped parameter reads
            // back its whole number exactly.
            EXPECT_EQ (textOf (plugin, info.id, *parsed), shown) << info.name << " at " << value;
            for (const double between : { 0.25, 0.5, 0.75 })
            {
                EXPECT_EQ (textOf (plugin, info.id, value + between * (*parsed - value)), shown)
                    << info.name << ": " << value << " and " << *parsed << " are further apart than \"" << *shown << "\" tells";
            }
            if ((info.flags & CLAP_PARAM_IS_STEPPED) != 0)
            {
                EXPECT_EQ (*parsed, value) << info.name;
            }
        }

        // Junk is refused or read as a value inside the range; either way nothing breaks.
        for (const auto& text : junk)
        {
            if (const auto parsed = valueOf (plugin, info.id, text))
            {
                EXPECT_TRUE (std::isfinite (*parsed) && *parsed >= info.min_value && *parsed <= info.max_value)
                    << info.name << " \"" << text.substr (0, 40) << "\" -> " << *parsed;
            }
        }

        // Values far outside the range show the text of the nearer end, or none.
        for (const double value : farOutside)
        {
            if (const auto shown = textOf (plugin, info.id, value))
            {
                EXPECT_EQ (*shown, textOf (plugin, info.id, value < info.min_value ? info.min_value : info.max_value))
                    << info.name << " at " << value;
            }
        }

        // Converting touches no value.
        EXPECT_EQ (plugin.paramValue (info.id), before) << info.name;
    }
    EXPECT_TRUE (host.logLines().empty());
}

TEST_F (ClapBattery, EveryRateAndBlockSizeRendersWithoutNaNInfinityOrDenormals)
{
    std::mt19937 rng (3);
    for (const double rate : allRates)
    {
        TestHost rateHost;
        PluginUnderTest p (scope.factory(), rateHost);
        p.start (rate, 4096);
        for (const auto frames : allBlockSizes)
        {
            // A new sound for every block size: eight random values, and a note.
            const int key = 30 + randomBelow (rng, 60);
            InputEvents first;
            for (int i = 0; i < 8; ++i)
            {
                const auto& info = infos[static_cast<std::size_t> (randomBelow (rng, static_cast<int> (infos.size())))];
                first.paramValue (0, info.id, randomValueFor (info, rng));
            }
            first.noteOn (0, key);
            InputEvents off;
            off.noteOff (0, key);

            const int blocks = std::max (2, static_cast<int> (rate * 0.1) / static_cast<int> (frames));
            std::string failure;
            p.audio.run ([&] {
                for (int b = 0; b < blocks && failure.empty(); ++b)
                {
                    if (p.processHere (output, frames, b == 0 ? &first : nullptr) != CLAP_PROCESS_CONTINUE)
                        failure = "block " + std::to_string (b) + " failed";
                    else if (const auto bad = badSampleIn (output, frames); ! bad.empty())
                        failure = "block " + std::to_string (b) + ": " + bad;
                }
                p.processHere (output, frames, &off);
            });
            ASSERT_EQ (failure, "") << rate << " Hz, blocks of " << frames;
        }
        EXPECT_TRUE (rateHost.logLines().empty()) << rate;
    }
}

TEST_F (ClapBattery, RandomAutomationInThirtyTwoSampleBlocksStaysCleanAndArrives)
{
    plugin.start (48000.0, 4096);
    std::mt19937 rng (17);
    std::map<clap_id, double> lastSent;
    int key = -1;

    // Eight blocks' worth of 4096 samples, as a host that splits its blocks at 32 samples: four
    // random values at random offsets in every call, and a new note now and then.
    for (int call = 0; call < 8 * 4096 / 32; ++call)
    {
        std::vector<std::uint32_t> times;
        for (int i = 0; i < 4; ++i)
            times.push_back (static_cast<std::uint32_t> (randomBelow (rng, 32)));
        std::sort (times.begin(), times.end());

        InputEvents in;
        if (call % 32 == 0)
        {
            if (key >= 0)
                in.noteOff (0, key);
            key = 36 + randomBelow (rng, 48);
            in.noteOn (0, key);
        }
        for (const auto time : times)
        {
            const auto& info = infos[static_cast<std::size_t> (randomBelow (rng, static_cast<int> (infos.size())))];
            const double value = randomValueFor (info, rng);
            in.paramValue (time, info.id, value);
            lastSent[info.id] = value;
        }
        ASSERT_EQ (plugin.process (output, 32, &in), CLAP_PROCESS_CONTINUE);
        ASSERT_EQ (badSampleIn (output, 32), "") << "call " << call;
    }

    // Every parameter holds the last value sent to it, as far as its text can tell.
    for (const auto& [id, value] : lastSent)
        EXPECT_EQ (textOf (plugin, id, plugin.paramValue (id)), textOf (plugin, id, value)) << id << " was sent " << value;
    EXPECT_TRUE (host.logLines().empty());
}

namespace
{
// A note rendered for a fifth of a second at one rate and block size: the left channel, and the
// first bad sample, if any.
struct Rendered
{
    std::vector<float> left;
    std::string failure;
};

Rendered renderNote (PluginUnderTest& p, double rate, std::uint32_t frames, int key)
{
    Rendered rendered;
    StereoOutput output;
    InputEvents on, off;
    on.noteOn (0, key);
    off.noteOff (0, key);
    const auto total = static_cast<std::size_t> (rate * 0.2);
    p.audio.run ([&] {
        for (int b = 0; rendered.left.size() < total; ++b)
        {
            p.processHere (output, frames, b == 0 ? &on : nullptr);
            if (rendered.failure.empty())
                if (const auto bad = badSampleIn (output, frames); ! bad.empty())
                    rendered.failure = "block " + std::to_string (b) + ": " + bad;
            rendered.left.insert (rendered.left.end(), output.left.begin(), output.left.begin() + frames);
        }
        p.processHere (output, frames, &off);
    });
    return rendered;
}

// The period of the strongest repetition in the second half of a sound, in samples, found by
// autocorrelation between 50 Hz and 2 kHz.
double periodOf (const std::vector<float>& samples, double rate)
{
    const std::size_t begin = samples.size() / 2;
    const auto shortest = static_cast<std::size_t> (rate / 2000.0);
    const auto longest = static_cast<std::size_t> (rate / 50.0);
    std::vector<double> correlation (longest + 2, 0.0);
    for (std::size_t lag = shortest; lag <= longest && begin + lag < samples.size(); ++lag)
    {
        double sum = 0.0;
        for (std::size_t i = begin; i + lag < samples.size(); ++i)
            sum += static_cast<double> (samples[i]) * samples[i + lag];
        correlation[lag] = sum / static_cast<double> (samples.size() - begin - lag);
    }
    // The first lag that comes close to the best one: a multiple of the period correlates as well.
    const double best = *std::max_element (correlation.begin(), correlation.end());
    for (std::size_t lag = shortest; lag <= longest; ++lag)
        if (correlation[lag] >= 0.9 * best && correlation[lag] >= correlation[lag - 1] && correlation[lag] >= correlation[lag + 1])
            return static_cast<double> (lag);
    return 0.0;
}
} // namespace

TEST_F (ClapBattery, ARateChangeBetweenDeactivateAndActivateKeepsNotesPlayingInTune)
{
    struct Row
    {
        double rate;
        std::uint32_t maxFrames, frames;
    };
    const Row rows[] {
        { 44100.0, 512, 512 }, { 192000.0, 64, 64 }, { 48000.0, 4096, 4096 }, { 96000.0, 4096, 17 }, { 44100.0, 1, 1 },
    };
    constexpr int key = 48;

    for (std::size_t r = 0; r < std::size (rows); ++r)
    {
        const auto& row = rows[r];
        if (r > 0)
        {
            plugin.stopProcessing();
            plugin.deactivate();
        }
        ASSERT_TRUE (plugin.activate (row.rate, 1, row.maxFrames)) << row.rate;
        ASSERT_TRUE (plugin.startProcessing());
        const auto changed = renderNote (plugin, row.rate, row.frames, key);
        ASSERT_EQ (changed.failure, "") << row.rate << " Hz";
        ASSERT_GT (peakOf (changed.left, 0, changed.left.size()), audible) << "no sound after changing to " << row.rate << " Hz";

        // The same note from an instance that started at this rate: the same pitch.
        TestHost freshHost;
        PluginUnderTest fresh (scope.factory(), freshHost);
        fresh.start (row.rate, row.maxFrames);
        const auto reference = renderNote (fresh, row.rate, row.frames, key);
        const double period = periodOf (changed.left, row.rate);
        const double expected = periodOf (reference.left, row.rate);
        ASSERT_GT (expected, 0.0);
        EXPECT_NEAR (period, expected, std::max (1.0, expected * 0.01)) << "pitch after changing to " << row.rate << " Hz";
    }
    EXPECT_TRUE (host.logLines().empty());
}

TEST_F (ClapBattery, StateLoadsOnTheMainThreadWhileTheAudioThreadPlays)
{
    // Distinct, complete sounds: the factory programs as states of the processor the module is
    // built from.
    std::vector<std::vector<std::uint8_t>> states;
    {
        QuarlowAudioProcessor source;
        for (int program = 0; program < std::min (8, source.getNumPrograms()); ++program)
        {
            source.setCurrentProgram (program);
            juce::MemoryBlock block;
            source.getStateInformation (block);
            const auto* bytes = static_cast<const std::uint8_t*> (block.getData());
            states.emplace_back (bytes, bytes + block.getSize());
        }
    }
    ASSERT_GE (states.size(), 2u);

    plugin.start (48000.0, 256);
    std::atomic<bool> loaded { false };
    std::string failure;
    std::thread audio ([&] {
        host.setAudioThread (std::this_thread::get_id());
        StereoOutput out;
        InputEvents on, off;
        on.noteOn (0, 40);
        off.noteOff (0, 40);
        for (int block = 0; ! loaded.load() || block < 100; ++block)
        {
            const InputEvents* in = block % 50 == 0 ? &on : block % 50 == 30 ? &off : nullptr;
            plugin.processHere (out, 256, in);
            if (failure.empty())
                if (const auto bad = badSampleIn (out, 256); ! bad.empty())
                    failure = "block " + std::to_string (block) + ": " + bad;
        }
    });

    int refused = 0;
    constexpr int loads = 60;
    for (int i = 0; i < loads; ++i)
        refused += loadState (plugin, states[static_cast<std::size_t> (i) % states.size()]) ? 0 : 1;
    loaded.store (true);
    audio.join();
    host.setAudioThread (plugin.audio.id());

    EXPECT_EQ (refused, 0);
    EXPECT_EQ (failure, "");
    EXPECT_TRUE (host.logLines().empty());
    // The plug-in holds the last state loaded, whatever played meanwhile.
    EXPECT_EQ (saveState (plugin), states[static_cast<std::size_t> (loads - 1) % states.size()]);
}

TEST (ClapBatteryInside, EditorWritesOnTheMainThreadDuring500BlocksReachTheHostInOrder)
{
    // A host writes parameters only through process and flush; what changes them on the main
    // thread while the audio thread plays is the plug-in's own editor, which only the wrapper
    // built into this program (the module's own sources) lets a test reach.
    Wrapped<QuarlowAudioProcessor> wrapped { std::make_unique<QuarlowAudioProcessor>() };
    TestHost& host = wrapped.host;
    auto& processor = *wrapped.processor;
    PluginUnderTest& plugin = *wrapped.plugin;
    plugin.start (48000.0, 128);
    const auto infos = parameterInfos (plugin);
    const auto& parameters = processor.getParameters();
    ASSERT_EQ (infos.size(), static_cast<std::size_t> (parameters.size()));

    // The editor moves the even-numbered parameters, the host automates the odd-numbered ones,
    // so that each side's values can be followed exactly.
    std::mt19937 hostRng (29);
    std::vector<std::unique_ptr<InputEvents>> hostBlocks;
    for (int b = 0; b < 500; ++b)
    {
        auto in = std::make_unique<InputEvents>();
        if (b % 40 == 0)
            in->noteOn (3, 36 + b % 30);
        for (std::uint32_t time = 8; time < 128; time += 32)
        {
            const auto& info = infos[static_cast<std::size_t> (1 + 2 * randomBelow (hostRng, static_cast<int> (infos.size()) / 2))];
            in->paramValue (time, info.id, randomValueFor (info, hostRng));
        }
        hostBlocks.push_back (std::move (in));
    }

    OutputEvents toHost;
    std::atomic<int> blocks { 0 }, writes { 0 };
    std::string failure;
    std::thread audio ([&] {
        host.setAudioThread (std::this_thread::get_id());
        StereoOutput out;
        for (int b = 0; b < 500; ++b)
        {
            // The host keeps a few gestures behind the editor, so that the two really overlap.
            while (writes.load() < 4 * b)
                std::this_thread::yield();
            plugin.processHere (out, 128, hostBlocks[static_cast<std::size_t> (b)].get(), &toHost);
            if (failure.empty())
                if (const auto bad = badSampleIn (out, 128); ! bad.empty())
                    failure = "block " + std::to_string (b) + ": " + bad;
            blocks.store (b + 1);
        }
    });

    // Gestures as fast as an editor could send them, at most eight per block ahead of the audio
    // thread (so the queue to the host never fills), with the host's main-thread calls in
    // between: queries, and the callbacks it was asked for.
    std::mt19937 editorRng (23);
    std::map<clap_id, std::vector<double>> written;
    while (blocks.load() < 500)
    {
        if (writes.load() >= 8 * (blocks.load() + 1))
        {
            std::this_thread::yield();
            continue;
        }
        const auto index = static_cast<std::size_t> (2 * randomBelow (editorRng, (static_cast<int> (infos.size()) + 1) / 2));
        auto& parameter = *dynamic_cast<juce::RangedAudioParameter*> (parameters[static_cast<int> (index)]);
        const float normalised = std::uniform_real_distribution<float> (0.0f, 1.0f) (editorRng);
        parameter.beginChangeGesture();
        parameter.setValueNotifyingHost (normalised);
        parameter.endChangeGesture();
        written[infos[index].id].push_back (static_cast<double> (parameter.convertFrom0to1 (normalised)));

        const auto& queried = infos[static_cast<std::size_t> (randomBelow (editorRng, static_cast<int> (infos.size())))];
        const double value = plugin.paramValue (queried.id);
        EXPECT_TRUE (value >= queried.min_value && value <= queried.max_value) << queried.name << " " << value;
        EXPECT_TRUE (textOf (plugin, queried.id, value).has_value());
        if (writes.fetch_add (1) % 8 == 0)
            plugin.plugin->on_main_thread (plugin.plugin);
    }
    audio.join();
    host.setAudioThread (plugin.audio.id());
    plugin.flush (nullptr, &toHost, true);
    plugin.plugin->on_main_thread (plugin.plugin);

    EXPECT_EQ (failure, "");
    EXPECT_GE (writes.load(), 4 * 499);
    EXPECT_TRUE (host.logLines().empty());

    // Every gesture reached the host whole and in order; no host value came back to it.
    std::map<clap_id, std::vector<std::uint16_t>> types;
    std::map<clap_id, std::vector<double>> values;
    for (std::size_t i = 0; i < toHost.size(); ++i)
    {
        const auto& header = toHost.header (i);
        if (header.type == CLAP_EVENT_PARAM_VALUE)
        {
            const auto& event = toHost.as<clap_event_param_value_t> (i);
            types[event.param_id].push_back (header.type);
            values[event.param_id].push_back (event.value);
        }
        else if (header.type == CLAP_EVENT_PARAM_GESTURE_BEGIN || header.type == CLAP_EVENT_PARAM_GESTURE_END)
        {
            types[toHost.as<clap_event_param_gesture_t> (i).param_id].push_back (header.type);
        }
    }
    for (const auto& [id, sent] : written)
    {
        std::vector<std::uint16_t> expectedTypes;
        for (std::size_t g = 0; g < sent.size(); ++g)
            expectedTypes.insert (expectedTypes.end(), { CLAP_EVENT_PARAM_GESTURE_BEGIN, CLAP_EVENT_PARAM_VALUE, CLAP_EVENT_PARAM_GESTURE_END });
        EXPECT_EQ (types[id], expectedTypes) << id;
        ASSERT_EQ (values[id].size(), sent.size()) << id;
        for (std::size_t v = 0; v < sent.size(); ++v)
            EXPECT_FLOAT_EQ (static_cast<float> (values[id][v]), static_cast<float> (sent[v])) << id << " value " << v;
    }
    for (const auto& [id, list] : types)
        EXPECT_TRUE (written.count (id) != 0) << "the host's own value for " << id << " came back to it";
}

TEST_F (ClapBattery, ThreeOneMegabyteRandomStatesAreRefusedAndChangeNothing)
{
    plugin.start (48000.0, 512);
    InputEvents sound;
    sound.paramValue (0, expectedClapId ("filterCutoff"), 700.0).paramValue (0, expectedClapId ("outputGain"), -7.0);
    plugin.process (output, 64, &sound);
    const auto before = saveState (plugin);
    ASSERT_GT (before.size(), 16u);

    // The framework's binary state: a magic number, the size of the text, the XML text.
    const auto withHeader = [] (std::vector<std::uint8_t> bytes) {
        const std::uint32_t header[] { 0x21324356u, static_cast<std::uint32_t> (bytes.size() - 8) };
        std::memcpy (bytes.data(), header, sizeof (header));
        return bytes;
    };
    std::mt19937 rng (31);
    std::vector<std::uint8_t> noise (1 << 20);
    const auto freshNoise = [&] {
        for (auto& b : noise)
            b = static_cast<std::uint8_t> (rng());
        return noise;
    };
    // Random bytes; the same behind the framework's header, so that the XML reader sees them;
    // and behind the start of our own state's text, so that the reader gets inside our tree.
    auto ownStart = freshNoise();
    std::copy (before.begin(), before.begin() + static_cast<long> (std::min<std::size_t> (before.size() / 2, 400)), ownStart.begin());
    const std::vector<std::uint8_t> states[] { freshNoise(), withHeader (freshNoise()), withHeader (ownStart) };

    InputEvents on, off;
    on.noteOn (0, 45);
    off.noteOff (0, 45);
    for (std::size_t i = 0; i < std::size (states); ++i)
    {
        EXPECT_FALSE (loadState (plugin, states[i])) << "random state " << i;
        EXPECT_EQ (saveState (plugin), before) << "random state " << i << " changed the sound";
        float loudest = 0.0f;
        for (int b = 0; b < 8; ++b)
        {
            plugin.process (output, 512, b == 0 ? &on : nullptr);
            ASSERT_EQ (badSampleIn (output, 512), "") << "after random state " << i;
            loudest = std::max (loudest, peakOf (output.left, 0, 512));
        }
        plugin.process (output, 512, &off);
        EXPECT_GT (loudest, audible) << "no sound after random state " << i;
    }
}

TEST_F (ClapBattery, AFuzzedTransportGivesSampleExactArpeggiatorOutput)
{
    // One transport timeline with tempo changes, locates, and starts and stops, rendered by two
    // instances in different block sizes. The arpeggiator's notes (and their gates) must land on
    // the same samples whatever the blocks, so the two outputs agree sample for sample.
    constexpr double rate = 48000.0;
    constexpr int totalSamples = 4 * 48000;
    struct TransportChange
    {
        int sample;
        double bpm;
        double beats;
        bool playing;
    };
    std::vector<TransportChange> changes { { 0, 120.0, 0.0, true } };
    std::mt19937 rng (37);
    const auto uniform = [&rng] { return std::uniform_real_distribution<double> (0.0, 1.0) (rng); };
    for (int s = 6000 + randomBelow (rng, 6000); s < totalSamples; s += 5000 + randomBelow (rng, 20000))
    {
        const auto& last = changes.back();
        TransportChange next { s, last.bpm, 0.0, last.playing };
        switch (randomBelow (rng, 3))
        {
            case 0: next.bpm = 60.0 + uniform() * 180.0; break;
            case 1: next.playing = ! last.playing; break;
            default: break;
        }
        // The position a host reports at the change: carried on, or a locate elsewhere.
        const double carried = last.playing ? last.beats + (s - last.sample) / rate * last.bpm / 60.0 : last.beats;
        next.beats = randomBelow (rng, 3) == 0 ? std::floor (uniform() * 32.0 * 4.0) / 4.0 + randomBelow (rng, 2) * 0.37 : carried;
        changes.push_back (next);
    }

    const auto render = [&] (bool randomBlocks) {
        TestHost renderHost;
        PluginUnderTest p (scope.factory(), renderHost);
        p.start (rate, 1024);
        const auto parsed = [&p] (const char* parameterId, const char* text) {
            const auto value = valueOf (p, expectedClapId (parameterId), text);
            if (! value)
                throw std::runtime_error (std::string (parameterId) + " refuses \"" + text + "\"");
            return *value;
        };
        InputEvents first;
        first.paramValue (0, expectedClapId ("performMode"), parsed ("performMode", "arp"))
            .paramValue (0, expectedClapId ("arpRate"), parsed ("arpRate", "1/16"))
            .paramValue (0, expectedClapId ("arpMode"), parsed ("arpMode", "up"));
        for (const int key : { 48, 52, 55, 59 })
            first.noteOn (0, key);

        std::mt19937 blockRng (41);
        std::vector<float> left (totalSamples), right (totalSamples);
        StereoOutput block (1024);
        std::size_t changeIndex = 0;
        for (int pos = 0; pos < totalSamples;)
        {
            while (changeIndex + 1 < changes.size() && changes[changeIndex + 1].sample <= pos)
                ++changeIndex;
            const auto& c = changes[changeIndex];
            const int nextChange = changeIndex + 1 < changes.size() ? changes[changeIndex + 1].sample : totalSamples;
            // The chord goes in with a first block of the same size for both: the arpeggiator
            // takes up keys at the start of the block after them, by design.
            int size = pos == 0 ? 256 : randomBlocks ? 1 + randomBelow (blockRng, 700) : 512;
            size = std::min ({ size, nextChange - pos, 1024 });

            const double beats = c.playing ? c.beats + (pos - c.sample) / rate * c.bpm / 60.0 : c.beats;
            clap_event_transport_t transport {};
            transport.header = quarlow::clap::makeEventHeader<clap_event_transport_t> (CLAP_EVENT_TRANSPORT, 0);
            transport.flags = CLAP_TRANSPORT_HAS_TEMPO | CLAP_TRANSPORT_HAS_BEATS_TIMELINE | CLAP_TRANSPORT_HAS_SECONDS_TIMELINE
                              | (c.playing ? CLAP_TRANSPORT_IS_PLAYING : 0u);
            transport.tempo = c.bpm;
            transport.song_pos_beats = std::llround (beats * CLAP_BEATTIME_FACTOR);
            transport.song_pos_seconds = std::llround (pos / rate * CLAP_SECTIME_FACTOR);

            const auto frames = static_cast<std::uint32_t> (size);
            p.process (block, frames, pos == 0 ? &first : nullptr, nullptr, &transport);
            std::copy (block.left.begin(), block.left.begin() + size, left.begin() + pos);
            std::copy (block.right.begin(), block.right.begin() + size, right.begin() + pos);
            pos += size;
        }
        EXPECT_TRUE (renderHost.logLines().empty());
        return std::array<std::vector<float>, 2> { left, right };
    };

    const auto inFixedBlocks = render (false);
    const auto inRandomBlocks = render (true);
    for (const auto* rendered : { &inFixedBlocks, &inRandomBlocks })
        for (const auto& channel : *rendered)
            ASSERT_EQ (firstBadSample (channel, totalSamples), -1);
    EXPECT_GT (peakOf (inFixedBlocks[0], 0, totalSamples), audible) << "the arpeggiator played nothing";

    long firstDifference = -1;
    float largest = 0.0f;
    for (std::size_t c = 0; c < 2; ++c)
        for (std::size_t i = 0; i < totalSamples; ++i)
        {
            const float d = std::abs (inFixedBlocks[c][i] - inRandomBlocks[c][i]);
            if (d > 1.0e-4f && (firstDifference < 0 || static_cast<long> (i) < firstDifference))
                firstDifference = static_cast<long> (i);
            largest = std::max (largest, d);
        }
    EXPECT_EQ (firstDifference, -1) << "outputs part at sample " << firstDifference << ", largest difference " << largest;
}

TEST_F (ClapBattery, TheAllocationCountReachesIntoTheModule)
{
    // ClapProcess.ProcessingAllocatesNothing counts no allocation in process; that proves
    // something only if the count sees allocations made inside the module at all.
    MemoryOutputStream out;
    out.bytes.reserve (16u << 20); // the test's own side allocates nothing while counting
    std::size_t allocations = 0;
    {
        const quarlow::test::AllocationGuard guard;
        ASSERT_TRUE (plugin.state->save (plugin.plugin, out.get()));
        allocations = guard.allocations();
    }
    ASSERT_LT (out.bytes.size(), 16u << 20);
    EXPECT_GT (allocations, 0u);
}
