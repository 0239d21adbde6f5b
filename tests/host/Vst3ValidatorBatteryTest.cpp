// The checks plug-in validators make, run on the built Quarlow.vst3 through the framework's VST3
// hosting: information and programs, state, parameters and their texts, audio at every rate and
// block size, automation in sub-blocks, rate changes, work from several threads, allocation in
// process, hostile state data, a fuzzed transport, and the latency the host is told.
#include "HostedQuarlow.h"
#include "support/AllocationGuard.h"
#include "support/MessagePump.h"
#include "support/ToneArrival.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <map>
#include <set>
#include <thread>

namespace quarlow::host
{
namespace
{
// Each test loads an instance of its own, so no parameter, program or sounding note carries over
// from one test to the next. Only the JUCE initialiser below is shared by the suite.
class Vst3Battery : public ::testing::Test
{
protected:
    // The thread that creates the initialiser becomes JUCE's message thread, so it is the test's
    // main thread that pumps messages in the tests below.
    static void SetUpTestSuite() { juceInit = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    // Shut down here and not left to the static's destructor, which would run only after main has
    // returned.
    static void TearDownTestSuite() { juceInit.reset(); }
    static inline std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceInit;
};

constexpr double allRates[] { 44100.0, 48000.0, 96000.0, 192000.0 };
constexpr int allBlockSizes[] { 1, 17, 64, 512, 4096 };

// Renders blocks of one size with a note in the first, checking every sample; empty when clean.
std::string renderChecked (juce::AudioPluginInstance& instance, int blockSize, int blocks, int note = 45)
{
    // The note is never released here, so it may still sound when the function is called again on
    // the same instance. The first bad sample ends the run, and the text returned names its block.
    juce::AudioBuffer<float> buffer (2, blockSize);
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, 0.9f), 0);
        // Without the clear, samples left from the block before could stand in for output the
        // plug-in did not write.
        buffer.clear();
        instance.processBlock (buffer, midi);
        if (auto bad = findBadSample (buffer); ! bad.empty())
            return "block " + std::to_string (b) + ": " + bad;
    }
    return {};
}

// A snapshot by value: two of them compared with == match only when size and every byte agree.
juce::MemoryBlock stateOf (juce::AudioPluginInstance& instance)
{
    juce::MemoryBlock state;
    instance.getStateInformation (state);
    return state;
}

// Picks with replacement, so count is the number of writes and not of different parameters. The
// caller's generator moves on, which gives each call other picks while a fixed seed keeps the
// whole run repeatable. The instance must have at least one parameter.
void setRandomParameters (juce::AudioPluginInstance& instance, juce::Random& rng, int count)
{
    const auto parameters = synthParameters (instance);
    for (int i = 0; i < count; ++i)
        parameters[rng.nextInt (parameters.size())]->setValueNotifyingHost (rng.nextFloat());
}
} // namespace

TEST_F (Vst3Battery, InformationAndProgramsAreComplete)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, vst3Bundle().getFullPathName());
    // Fatal, because the lines below read the first entry, which an empty list would not have.
    ASSERT_EQ (types.size(), 1);
    EXPECT_EQ (types[0]->manufacturerName, "Mavexe Audio");
    EXPECT_TRUE (types[0]->category.contains ("Instrument")) << types[0]->category;
    EXPECT_FALSE (types[0]->hasSharedContainer);

    auto instance = loadPreparedVst3 (48000.0, 512);
    ASSERT_NE (instance, nullptr);
    EXPECT_TRUE (instance->acceptsMidi());
    EXPECT_FALSE (instance->producesMidi());
    EXPECT_GE (instance->getTailLengthSeconds(), 0.0);
    EXPECT_EQ (instance->getLatencySamples(), 0);

    const int programs = instance->getNumPrograms();
    ASSERT_GE (programs, 1);
    std::set<juce::String> names;
    for (int p = 0; p < programs; ++p)
    {
        const auto name = instance->getProgramName (p);
        EXPECT_TRUE (name.isNotEmpty()) << "program " << p;
        // The insertion reports false in its second member when the name is already in the set,
        // which is how a duplicate shows.
        EXPECT_TRUE (names.insert (name).second) << "program name used twice: " << name;
    }

    // Every program loads, reports itself current and plays cleanly.
    for (int p = 0; p < programs; ++p)
    {
        // The change reaches the plug-in through the message loop, so the settling must come
        // before the current program is read and the sound is checked.
        instance->setCurrentProgram (p);
        settle (*instance, 512);
        EXPECT_EQ (instance->getCurrentProgram(), p);
        const auto failure = renderChecked (*instance, 512, 4);
        ASSERT_TRUE (failure.empty()) << instance->getProgramName (p) << ": " << failure;
    }
}

TEST_F (Vst3Battery, StateRoundTripResavesIdenticalBytes)
{
    auto source = loadPreparedVst3 (48000.0, 512);
    ASSERT_NE (source, nullptr);
    // A program from the middle of the list, where there is more than one: with 9 programs it is
    // index 4. The state saved then differs from what a fresh instance starts with by more than
    // the random edits.
    if (source->getNumPrograms() > 1)
        source->setCurrentProgram (source->getNumPrograms() / 2);
    // The program reaches the plug-in through the message loop; the edits must come after it.
    settle (*source, 512);

    juce::Random rng (5);
    const auto parameters = synthParameters (*source);
    // Keyed by index, so when the generator picks a parameter twice the later value replaces the
    // earlier one and only the value that was in force at the save is compared.
    std::map<int, float> edited;
    for (int i = 0; i < 40; ++i)
    {
        const int index = rng.nextInt (parameters.size());
        parameters[index]->setValueNotifyingHost (rng.nextFloat());
        edited[index] = parameters[index]->getValue();
    }
    // The edits have to reach the plug-in before its state is taken, or the saved bytes would lack
    // some of them.
    settle (*source, 512);
    const auto saved = stateOf (*source);
    ASSERT_GT (saved.getSize(), 0u);

    auto target = loadPreparedVst3 (48000.0, 512);
    ASSERT_NE (target, nullptr);
    target->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    settle (*target, 512);
    EXPECT_TRUE (stateOf (*target) == saved) << "a loaded state saves different bytes";

    const auto targetParameters = synthParameters (*target);
    ASSERT_EQ (parameters.size(), targetParameters.size());
    for (const auto& [index, value] : edited)
    {
        // A stepped parameter holds the step nearest to what the host sent.
        const int steps = parameters[index]->getNumSteps();
        // With 5 steps a value of 0.3 becomes round (0.3 * 4) / 4 = 0.25. One step or none would
        // divide by zero or less, and a count of 100000 or more is taken as continuous, so in both
        // cases the value is expected as it was sent.
        const float expected = steps > 1 && steps < 100000 ? std::round (value * (steps - 1)) / (steps - 1) : value;
        EXPECT_NEAR (targetParameters[index]->getValue(), expected, 1.0e-5f) << parameters[index]->getName (64);
    }

    // Loading a state into the instance that saved it changes nothing either.
    source->setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    // The target was a fresh instance; this one already holds the state, so the load must be a
    // change to nothing and the bytes must still match.
    settle (*source, 512);
    EXPECT_TRUE (stateOf (*source) == saved);
}

TEST_F (Vst3Battery, ParameterValuesAndTextsAgree)
{
    auto instance = loadPreparedVst3 (48000.0, 512);
    ASSERT_NE (instance, nullptr);
    juce::Random rng (9);
    // Texts a user or host might hand over: nothing, signs alone, words for no number, magnitudes
    // beyond a double's range, units that may not suit the parameter. None has to be understood;
    // each has only to give a finite value from 0 to 1.
    const char* oddTexts[] { "", " ", "-", "+", "nan", "inf", "-inf", "1e999", "-1e999", "999999999999999999999",
                             "0x10", "12 kHz", "-12 dB", "50 %", "3 s", "120 ms", "on", "off", "abc", "1/4",
                             "\xe2\x88\x92" "6 dB" };

    for (auto* parameter : synthParameters (*instance))
    {
        const auto name = parameter->getName (128);
        EXPECT_TRUE (name.isNotEmpty());
        EXPECT_GE (parameter->getDefaultValue(), 0.0f);
        EXPECT_LE (parameter->getDefaultValue(), 1.0f);

        for (int trial = 0; trial < 12; ++trial)
        {
            // The first two trials take the ends of the range, where rounding and clamping show,
            // and the other ten take random values between.
            const float value = trial == 0 ? 0.0f : trial == 1 ? 1.0f : rng.nextFloat();
            parameter->setValueNotifyingHost (value);
            const auto shown = parameter->getCurrentValueAsText();
            // The length limit of 1024 keeps the text from being cut short, so both ways of asking
            // for it can be compared in full.
            EXPECT_EQ (shown, parameter->getText (parameter->getValue(), 1024)) << name;

            // Text -> value -> text is stable: what a host shows, typed back, shows the same.
            const float reread = parameter->getValueForText (shown);
            // Fatal, since the value goes back into getText on the next line and has to be a valid
            // normalised one first.
            ASSERT_TRUE (std::isfinite (reread) && reread >= 0.0f && reread <= 1.0f) << name << " \"" << shown << "\"";
            // Texts are compared and not values, because a text shows a rounded number: the value
            // read back may differ slightly from the one set and still show the same.
            EXPECT_EQ (parameter->getText (reread, 1024), shown) << name << " at " << value;
        }

        for (const char* text : oddTexts)
        {
            // One of the texts has bytes outside ASCII, which juce::String's plain constructor
            // does not take.
            const float value = parameter->getValueForText (juce::String::fromUTF8 (text));
            EXPECT_TRUE (std::isfinite (value) && value >= 0.0f && value <= 1.0f) << name << " \"" << text << "\" -> " << value;
        }
        // Back to its default before the next parameter's turn, so the random values of one do not
        // pile up behind the checks of the others.
        parameter->setValueNotifyingHost (parameter->getDefaultValue());
    }
}

TEST_F (Vst3Battery, EveryRateAndBlockSizeRendersFiniteWithoutDenormals)
{
    // One generator for all rates, so each rate meets different parameter values and notes, in an
    // order the seed fixes.
    juce::Random rng (3);
    for (const double rate : allRates)
    {
        // Prepared for the largest of the block sizes; the smaller ones then stay within what the
        // plug-in was told to expect.
        auto instance = loadPreparedVst3 (rate, 4096);
        ASSERT_NE (instance, nullptr);
        for (const int blockSize : allBlockSizes)
        {
            // The writes add up within one rate: by the fifth block size the instance has had 40
            // of them, and each size plays on from the settings and voices the sizes before it
            // left.
            setRandomParameters (*instance, rng, 8);
            // About a tenth of a second, but at least two blocks. At 48000 Hz blocks of 64 give
            // 4800 / 64 = 75; at 44100 Hz blocks of 4096 give 4410 / 4096 = 1, which is raised to
            // 2.
            const int blocks = std::max (2, static_cast<int> (rate * 0.1) / blockSize);
            const auto failure = renderChecked (*instance, blockSize, blocks, 30 + rng.nextInt (60));
            ASSERT_TRUE (failure.empty()) << rate << " Hz, block " << blockSize << ": " << failure;
        }
        instance->releaseResources();
    }
}

TEST_F (Vst3Battery, AutomationInThirtyTwoSampleSubBlocks)
{
    auto instance = loadPreparedVst3 (48000.0, 4096);
    ASSERT_NE (instance, nullptr);
    const auto parameters = synthParameters (*instance);
    juce::Random rng (17);
    juce::AudioBuffer<float> buffer (2, 4096);

    for (int block = 0; block < 8; ++block)
    {
        buffer.clear();
        for (int start = 0; start < buffer.getNumSamples(); start += 32)
        {
            // With 128 sub-blocks in a buffer, this makes 512 writes for every 4096 samples.
            for (int p = 0; p < 4; ++p)
                parameters[rng.nextInt (parameters.size())]->setValueNotifyingHost (rng.nextFloat());
            // Refers to the big buffer's own memory and copies nothing, so the check after the
            // loop sees what all the sub-blocks rendered. 4096 divides evenly by 32, so the last
            // one ends exactly at the buffer's end.
            juce::AudioBuffer<float> sub (buffer.getArrayOfWritePointers(), 2, start, 32);
            juce::MidiBuffer midi;
            // Starts at 0, 1024, 2048 and 3072 bring a note, at a random sample of their
            // sub-block. Nothing releases them, so voices gather while the parameters move.
            if (start % 1024 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + rng.nextInt (48), 0.8f), rng.nextInt (32));
            instance->processBlock (sub, midi);
        }
        const auto failure = findBadSample (buffer);
        ASSERT_TRUE (failure.empty()) << "block " << block << ": " << failure;
    }
}

TEST_F (Vst3Battery, SampleRateChangesWithoutReleaseKeepPlaying)
{
    auto instance = loadPreparedVst3 (44100.0, 512);
    ASSERT_NE (instance, nullptr);
    // The rate goes up and down and the block size jumps between extremes, so buffers sized for
    // one setting have to be sized again for the next.
    const std::pair<double, int> settings[] { { 44100.0, 512 }, { 192000.0, 64 }, { 48000.0, 4096 }, { 96000.0, 17 }, { 44100.0, 1 } };
    for (const auto& [rate, blockSize] : settings)
    {
        // Only prepareToPlay, as a host calls it: the hosting side skips the plugin's set-up
        // when told the new rate and size beforehand.
        instance->prepareToPlay (rate, blockSize);
        juce::AudioBuffer<float> buffer (2, blockSize);
        float loudest = 0.0f;
        // About a tenth of a second: 4410 blocks at 44100 Hz with one sample each, a single block
        // at 48000 Hz with 4096.
        const int blocks = std::max (1, static_cast<int> (rate * 0.1) / blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            juce::MidiBuffer midi;
            if (b == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 48, 0.9f), 0);
            buffer.clear();
            instance->processBlock (buffer, midi);
            ASSERT_EQ (findBadSample (buffer), "") << rate << " Hz";
            // The loudest over the whole run, because a block of one sample at the start of a note
            // may well be silent.
            loudest = std::max (loudest, peak (buffer));
        }
        EXPECT_GT (loudest, 1.0e-3f) << "no sound after changing to " << rate << " Hz";
        // Lets go of the held note before the next setting, so notes do not stay held across the
        // rate changes. This block's output is not checked.
        juce::MidiBuffer off;
        off.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        instance->processBlock (buffer, off);
    }
}

TEST_F (Vst3Battery, StateLoadsOnABackgroundThreadWhileProcessing)
{
    auto instance = loadPreparedVst3 (48000.0, 256);
    ASSERT_NE (instance, nullptr);
    std::vector<juce::MemoryBlock> states;
    // At most eight states. At least one is needed, as the loader takes its index modulo their
    // number.
    for (int p = 0; p < std::min (8, instance->getNumPrograms()); ++p)
    {
        instance->setCurrentProgram (p);
        settle (*instance, 256);
        states.push_back (stateOf (*instance));
    }

    // The audio thread and the loading thread work side by side while this, the message
    // thread, keeps the message loop turning as a host's does.
    std::atomic<bool> loaded { false }, rendered { false };
    // Goes through the states in turn and starts again at the first, so successive loads bring
    // different sounds when there are several programs.
    std::thread loader ([&] {
        for (int i = 0; i < 60; ++i)
        {
            const auto& state = states[static_cast<size_t> (i) % states.size()];
            instance->setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }
        loaded.store (true);
    });

    std::string failure;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        // Runs until the loads are done and at least 100 blocks are rendered, so a loader that
        // finishes early still leaves a real stretch of audio to check.
        for (int blocks = 0; ! loaded.load() || blocks < 100; ++blocks)
        {
            juce::MidiBuffer midi;
            if (blocks % 50 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 40 + blocks % 24, 0.8f), 0);
            buffer.clear();
            instance->processBlock (buffer, midi);
            // Keeps the first failure and renders on, so processing still overlaps the remaining
            // loads. Only this thread touches the string until the join, so it needs no lock.
            if (failure.empty())
                failure = findBadSample (buffer);
        }
        rendered.store (true);
    });

    // A host pumps the message loop all along: the hosting side needs it to load state from
    // another thread and to pass parameter values to the plug-in's controller.
    const bool finished = test::pumpMessagesUntil ([&] { return loaded.load() && rendered.load(); }, 120000);
    loader.join();
    audio.join();
    EXPECT_TRUE (finished);
    EXPECT_EQ (failure, "");
}

TEST_F (Vst3Battery, ParameterWritesFromTheMessageThreadDuring500Blocks)
{
    auto instance = loadPreparedVst3 (48000.0, 128);
    ASSERT_NE (instance, nullptr);
    std::atomic<int> blocks { 0 };
    std::string failure;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 128);
        for (int b = 0; b < 500; ++b)
        {
            juce::MidiBuffer midi;
            if (b % 40 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 36 + b % 30, 0.8f), 3);
            buffer.clear();
            instance->processBlock (buffer, midi);
            if (failure.empty())
                failure = findBadSample (buffer);
            // Published after the block, and the writing loop below ends when it reads 500. The
            // writes therefore go on until the last block is done.
            blocks.store (b + 1);
        }
    });

    juce::Random rng (23);
    const auto parameters = synthParameters (*instance);
    int writes = 0;
    // Writes as fast as it can with no pause, so how many fall into one block depends on the
    // machine.
    while (blocks.load() < 500)
    {
        auto* parameter = parameters[rng.nextInt (parameters.size())];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (rng.nextFloat());
        parameter->endChangeGesture();
        ++writes;
    }
    audio.join();
    EXPECT_EQ (failure, "");
    // With no write made, the blocks would have run undisturbed and the test would have shown
    // nothing.
    EXPECT_GT (writes, 0);
}

TEST_F (Vst3Battery, NineThousandNineHundredNinetyNineProcessCallsFromAnotherThread)
{
    auto instance = loadPreparedVst3 (48000.0, 64);
    ASSERT_NE (instance, nullptr);
    std::string failure;
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 64);
        // 9999 blocks of 64 samples are about 13 seconds at 48000 Hz. The first bad sample ends
        // the loop.
        for (int b = 0; b < 9999 && failure.empty(); ++b)
        {
            juce::MidiBuffer midi;
            // A note starts every 300 blocks and is released 150 later. The release takes 150 off
            // the counter to find the same note: block 300 starts 30 + 300 % 50 = 30, and block
            // 450 releases 30 + (450 - 150) % 50 = 30.
            if (b % 300 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 30 + b % 50, 0.9f), 0);
            else if (b % 300 == 150)
                midi.addEvent (juce::MidiMessage::noteOff (1, 30 + (b - 150) % 50), 0);
            buffer.clear();
            instance->processBlock (buffer, midi);
            failure = findBadSample (buffer);
        }
    });
    // The message thread only waits here and does not turn its loop. The join also makes the audio
    // thread's failure text readable without a lock.
    audio.join();
    EXPECT_EQ (failure, "");
}

TEST_F (Vst3Battery, ProcessAllocatesNothing)
{
    auto instance = loadPreparedVst3 (48000.0, 512);
    ASSERT_NE (instance, nullptr);
    {
        // The count must see the module's allocations at all, or zero below would prove nothing.
        const quarlow::test::AllocationGuard guard;
        (void) stateOf (*instance);
        ASSERT_GT (guard.allocations(), 0u);
    }

    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    midi.ensureSize (256);
    juce::Random rng (29);
    // Warm-up: the hosting side sizes its own buffers on first use.
    for (int b = 0; b < 4; ++b)
        instance->processBlock (buffer, midi);

    std::size_t allocations = 0;
    for (int b = 0; b < 400; ++b)
    {
        midi.clear();
        if (b % 20 == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, 36 + rng.nextInt (40), 0.8f), rng.nextInt (512));
        if (b % 20 == 10)
            midi.addEvent (juce::MidiMessage::allNotesOff (1), 0);
        if (b % 7 == 0)
            midi.addEvent (juce::MidiMessage::pitchWheel (1, rng.nextInt (16384)), rng.nextInt (512));
        buffer.clear();
        // Begins after the events are in the buffer and the audio is cleared, so the test's own
        // work is not counted, and its count is read straight after the call.
        const quarlow::test::AllocationGuard guard;
        instance->processBlock (buffer, midi);
        allocations += guard.allocations();
    }
    EXPECT_EQ (allocations, 0u);
}

TEST_F (Vst3Battery, ThreeOneMegabyteRandomStatesChangeNothing)
{
    auto instance = loadPreparedVst3 (48000.0, 512);
    ASSERT_NE (instance, nullptr);
    // Taken once and never renewed, so a change made by one of the junk states would show in the
    // comparisons after it as well.
    const auto before = stateOf (*instance);
    juce::Random rng (31);

    for (int i = 0; i < 3; ++i)
    {
        juce::MemoryBlock junk (1 << 20);
        for (size_t b = 0; b < junk.getSize(); ++b)
            junk[b] = static_cast<char> (rng.nextInt (256));
        // The first two states are random from the first byte; only the last gets a valid header.
        if (i == 2)
        {
            // The framework's state header in front of random bytes, so the XML reader sees them.
            const juce::uint32 header[] { juce::ByteOrder::swapIfBigEndian (0x21324356u),
                                          juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (junk.getSize() - 8)) };
            // Overwrites the first 8 bytes and leaves the size alone. The length in the header is
            // what follows it, 1048576 - 8 = 1048568 bytes, so it agrees with the data.
            junk.copyFrom (header, 0, sizeof (header));
        }
        instance->setStateInformation (junk.getData(), static_cast<int> (junk.getSize()));
        EXPECT_TRUE (stateOf (*instance) == before) << "random state " << i << " changed the sound";
        ASSERT_EQ (renderChecked (*instance, 512, 4), "");
    }
}

TEST_F (Vst3Battery, FuzzedTransportGivesSampleExactArpeggiatorOutput)
{
    // One transport timeline with tempo changes, locates, and starts and stops, rendered by two
    // instances in different block sizes. The arpeggiator's notes (and their gates) must land on
    // the same samples whatever the blocks, so the two outputs agree sample for sample.
    constexpr double rate = 48000.0;
    constexpr int totalSamples = 4 * 48000;
    // What the transport does from this sample until the next entry; ppq is the position in
    // quarter notes at the sample itself.
    struct TransportChange
    {
        int sample;
        double bpm;
        double ppq;
        bool playing;
    };
    // The entry at sample 0 must exist: the loop below builds each change on the one before, and
    // the renderer looks up the change in force from the very first block.
    std::vector<TransportChange> changes { { 0, 120.0, 0.0, true } };
    juce::Random rng (37);
    for (int s = 6000 + rng.nextInt (6000); s < totalSamples; s += 5000 + rng.nextInt (20000))
    {
        // A reference into the vector, valid only until push_back may move its storage, so all
        // reading from it comes before that.
        const auto& last = changes.back();
        TransportChange next { s, last.bpm, 0.0, last.playing };
        // One case in three leaves tempo and play state alone, so that entry can be a bare locate.
        switch (rng.nextInt (3))
        {
            case 0: next.bpm = 60.0 + rng.nextDouble() * 180.0; break;
            case 1: next.playing = ! last.playing; break;
            default: break;
        }
        // The position a host reports at the change: carried on, or a locate elsewhere.
        const double carried = last.playing ? last.ppq + (s - last.sample) / rate * last.bpm / 60.0 : last.ppq;
        // One change in three is a locate to a quarter of a beat below 32, half of them pushed
        // 0.37 further to fall off the grid: a random 0.3 gives floor (38.4) / 4 = 9.5, or 9.87.
        // Otherwise the position carries on; 12000 samples at 120 bpm add 0.25 s * 2 = 0.5.
        next.ppq = rng.nextInt (3) == 0 ? std::floor (rng.nextDouble() * 32.0 * 4.0) / 4.0 + rng.nextInt (2) * 0.37 : carried;
        changes.push_back (next);
    }

    // Keys that fall inside blocks: the arpeggiator answers each at its own sample.
    struct Key
    {
        int sample;
        int note;
        bool down;
    };
    std::vector<Key> keys { { 0, 48, true }, { 0, 52, true }, { 0, 55, true }, { 0, 59, true } };
    // Presses and releases are drawn independently, so a key may be pressed twice or released
    // without having been down.
    for (int s = 3001 + rng.nextInt (3000); s < totalSamples; s += 2000 + rng.nextInt (15000))
        keys.push_back ({ s, 40 + rng.nextInt (30), rng.nextBool() });
    for (int note = 40; note < 70; ++note) // all keys up for a moment, on one sample
        keys.push_back ({ totalSamples / 2 + 17, note, false });
    // Stable, so events on one sample keep the order they were added in, and both renderings send
    // them alike.
    std::stable_sort (keys.begin(), keys.end(), [] (const Key& a, const Key& b) { return a.sample < b.sample; });

    // Each call loads a new instance and plays the same changes and keys, so only the block sizes
    // differ between the two results.
    const auto render = [&] (bool randomBlocks) {
        auto instance = loadPreparedVst3 (rate, 1024);
        TestPlayHead playHead;
        instance->setPlayHead (&playHead);
        setParameterText (*instance, "perform mode", "arp");
        setParameterText (*instance, "arp rate", "1/16");
        setParameterText (*instance, "arp mode", "up");
        // A release that outlasts the pauses between keys: the voice sounds throughout.
        setParameterText (*instance, "amp release", "1 s");
        juce::Random blockRng (41);
        juce::AudioBuffer<float> out (2, totalSamples);
        out.clear();
        size_t changeIndex = 0;
        for (int pos = 0; pos < totalSamples;)
        {
            // Moves on to the last change at or before this position, which leaves the next one
            // strictly ahead and the block below at least one sample long.
            while (changeIndex + 1 < changes.size() && changes[changeIndex + 1].sample <= pos)
                ++changeIndex;
            const auto& c = changes[changeIndex];
            const int nextChange = changeIndex + 1 < changes.size() ? changes[changeIndex + 1].sample : totalSamples;
            int size = randomBlocks ? 1 + blockRng.nextInt (700) : 512;
            // Cuts the block at the next change, so tempo, position and play state hold for the
            // whole of it: at 6100 with a change at 6300, 512 becomes 200. After the last change
            // the limit is the end of the output. 1024 is the size the instance was prepared for.
            size = std::min ({ size, nextChange - pos, 1024 });

            playHead.info.setBpm (c.bpm);
            playHead.info.setIsPlaying (c.playing);
            // While playing, the position is worked out afresh from the change and not added up
            // block by block, so rounding does not build up differently with the block sizes.
            // While stopped it stands still.
            playHead.info.setPpqPosition (c.playing ? c.ppq + (pos - c.sample) / rate * c.bpm / 60.0 : c.ppq);
            playHead.info.setTimeInSamples (pos);

            juce::MidiBuffer midi;
            // A key belongs to the block that contains its sample, the end excluded, so none is
            // sent twice or lost between blocks; the event's place is counted from the block's
            // start.
            for (const auto& key : keys)
                if (key.sample >= pos && key.sample < pos + size)
                    midi.addEvent (key.down ? juce::MidiMessage::noteOn (1, key.note, 0.8f) : juce::MidiMessage::noteOff (1, key.note),
                                   key.sample - pos);
            juce::AudioBuffer<float> view (out.getArrayOfWritePointers(), 2, pos, size);
            instance->processBlock (view, midi);
            pos += size;
        }
        // The play head is declared after the instance and so goes first; the instance must not
        // keep a pointer to it.
        instance->setPlayHead (nullptr);
        return out;
    };

    const auto inFixedBlocks = render (false);
    const auto inRandomBlocks = render (true);
    ASSERT_EQ (findBadSample (inFixedBlocks), "");
    ASSERT_EQ (findBadSample (inRandomBlocks), "");
    // Two silent outputs would agree as well, so the comparison means something only if there is
    // sound.
    EXPECT_GT (peak (inFixedBlocks), 1.0e-3f) << "the arpeggiator played nothing";

    int firstDifference = -1;
    float largest = 0.0f;
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < totalSamples; ++i)
        {
            const float d = std::abs (inFixedBlocks.getSample (ch, i) - inRandomBlocks.getSample (ch, i));
            // First in the order of the scan, which takes the whole of channel 0 before channel 1.
            // Differences up to 0.0001 pass, but still count towards the largest.
            if (d > 1.0e-4f && firstDifference < 0)
                firstDifference = i;
            largest = std::max (largest, d);
        }
    EXPECT_EQ (firstDifference, -1) << "outputs part at sample " << firstDifference << ", largest difference " << largest;
}

// The latency the host is told is when the synth's sound really comes: a plain tone, started as a
// cosine at its note-on, fitted where it has settled, arrives within half a sample of it.
TEST_F (Vst3Battery, APlainToneArrivesAtTheLatencyTheHostIsTold)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        constexpr int blockSize = 512;
        auto instance = loadPreparedVst3 (rate, blockSize);
        ASSERT_NE (instance, nullptr);
        // The plug-in reports its latency once prepared; the host hears of it through a restart.
        test::pumpMessagesUntil ([&] { return instance->getLatencySamples() != 0; });
        // If the wait ran out this is still 0, and the comparison at the end fails, as the tone
        // has to arrive more than 1.3 samples late.
        const int told = instance->getLatencySamples();

        for (const auto& setting : test::plainToneProbe)
        {
            auto* parameter = findParameter (*instance, setting.name);
            ASSERT_NE (parameter, nullptr) << setting.name;
            parameter->setValueNotifyingHost (0.0f);
        }
        // The values must have reached the plug-in before the note starts, or it would begin with
        // another sound.
        settle (*instance, blockSize);

        const int note = test::probeNote (rate);
        constexpr int noteAt = 100;
        std::vector<float> out;
        juce::AudioBuffer<float> buffer (2, blockSize);
        // Whole blocks until 0.15 s are there: at 48000 Hz 7200 samples are wanted and 15 blocks
        // give 7680.
        while (out.size() < static_cast<std::size_t> (0.15 * rate))
        {
            juce::MidiBuffer midi;
            if (out.empty())
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), noteAt);
            buffer.clear();
            instance->processBlock (buffer, midi);
            out.insert (out.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        }
        // The fit leaves out the first 20 ms after the note-on, where the tone has not settled: at
        // 48000 Hz it starts at sample 100 + 960 = 1060.
        const auto arrival = test::measureToneArrival (out, noteAt, rate, test::noteHz (note),
                                                       static_cast<std::size_t> (noteAt + 0.02 * rate), out.size());
        // Fatal and ahead of the delay checks, since a delay measured on a tone of the wrong pitch
        // would mean nothing.
        ASSERT_NEAR (arrival.hz, test::noteHz (note), 0.01) << rate;
        EXPECT_GT (arrival.delaySamples, 1.3) << rate << ": the oversampler's decimator delays it by about 1.5";
        EXPECT_LT (arrival.delaySamples, 1.6) << rate;
        // The latency told is a whole number of samples, so half a sample is the closest it can be
        // held to: a tone arriving after 1.4 fits a latency of 1 but not 2.
        EXPECT_LE (std::abs (arrival.delaySamples - told), 0.5) << rate << ": told " << told << ", arrives after " << arrival.delaySamples;
    }
}
} // namespace quarlow::host
