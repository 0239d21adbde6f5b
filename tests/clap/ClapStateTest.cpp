// State through the host's streams, and the smaller host queries: ports, latency, tail, render
// mode, note names.
#include "HostQueries.h"
#include "ModulePlugin.h"
#include "ParameterIdsForTests.h"
#include "support/BinaryStateText.h"

#include <gtest/gtest.h>

#include <juce_audio_processors/juce_audio_processors.h>
#include <random>

using namespace quarlow::clap_test;
using quarlow::test::binaryStateOfText;

namespace
{
// These tests call the plug-in's extensions the way a host does, on an instance that is
// initialised but not yet active. State is checked by writing it to memory streams, loading it
// into a second instance and comparing the values of all parameters, or the saved bytes, on both
// sides. changeSound first moves a few values from their defaults, so that a load which does
// nothing cannot pass for a good one. The remaining tests ask for ports, tail, render mode, note
// names and track information.
struct ClapState : public testing::Test, public ModulePlugin
{
    void SetUp() override { ASSERT_TRUE (plugin.init()); }

    // Values come in the order of parameterInfos, without their ids. Comparing two instances this
    // way relies on both listing their parameters in the same order.
    std::vector<double> allValues (PluginUnderTest& p)
    {
        std::vector<double> values;
        for (const auto& info : parameterInfos (p))
            values.push_back (p.paramValue (info.id));
        return values;
    }

    // Moves a few parameters away from their defaults the way a host does, through events.
    void changeSound (PluginUnderTest& p)
    {
        // The values travel in a process call, so the plug-in is started for one short block and
        // then stopped and deactivated again. It has to be inactive on entry and is left inactive.
        p.start();
        InputEvents in;
        in.paramValue (0, expectedClapId ("filterCutoff"), 432.0)
            .paramValue (0, expectedClapId ("osc1Wave"), 4.0)
            .paramValue (0, expectedClapId ("reverbEnable"), 1.0)
            .paramValue (0, expectedClapId ("outputGain"), -9.5);
        p.process (output, 32, &in);
        p.stopProcessing();
        p.deactivate();
    }
};
} // namespace

TEST_F (ClapState, ASavedStateRestoresEveryValueInANewInstanceAndSavesIdentically)
{
    changeSound (plugin);
    const auto bytes = saveState (plugin);
    ASSERT_FALSE (bytes.empty());

    TestHost otherHost;
    PluginUnderTest other (scope.factory(), otherHost);
    ASSERT_TRUE (other.init());
    // The two must differ before the load, or their equality afterwards would say nothing about
    // it.
    ASSERT_NE (allValues (other), allValues (plugin));

    MemoryInputStream in (bytes);
    ASSERT_TRUE (other.state->load (other.plugin, in.get()));
    EXPECT_EQ (allValues (other), allValues (plugin));
    EXPECT_DOUBLE_EQ (other.paramValue (expectedClapId ("filterCutoff")), 432.0);
    // Saving again must give the same bytes, so nothing that varies between instances or moments,
    // such as a time stamp, may enter the state.
    EXPECT_EQ (saveState (other), bytes);
}

TEST_F (ClapState, StreamsThatMoveFewBytesPerCallCarryTheWholeState)
{
    changeSound (plugin);
    const auto whole = saveState (plugin);

    MemoryOutputStream smallWrites (100);
    ASSERT_TRUE (plugin.state->save (plugin.plugin, smallWrites.get()));
    EXPECT_EQ (smallWrites.bytes, whole);
    // The division rounds down, so this is a lower bound: a state of 250 bytes takes at least
    // three writes of 100, and the check asks for two. It shows that the limit was really in
    // force.
    EXPECT_GE (smallWrites.calls, static_cast<int> (whole.size() / 100));

    TestHost otherHost;
    PluginUnderTest other (scope.factory(), otherHost);
    ASSERT_TRUE (other.init());
    // Reads of seven bytes split the data at odd places, so the loader has to gather the pieces
    // before it interprets them.
    MemoryInputStream smallReads (whole, 7);
    ASSERT_TRUE (other.state->load (other.plugin, smallReads.get()));
    EXPECT_EQ (allValues (other), allValues (plugin));
}

TEST_F (ClapState, AWriteThatFailsOrTakesNothingFailsTheSave)
{
    struct Row
    {
        const char* name;
        // The number of writes that succeed before the stream starts to answer with `result`: -1
        // is an error, 0 means that no byte was taken.
        int failAfter;
        std::int64_t result;
    };
    const Row rows[] = {
        { "error at once", 0, -1 },
        { "error half way", 3, -1 },
        { "takes nothing at once", 0, 0 },
        { "takes nothing half way", 3, 0 },
    };
    for (const auto& row : rows)
    {
        // At 100 bytes a write, the rows that fail after three writes need a state of more than
        // 300 bytes to reach the failure.
        MemoryOutputStream out (100, row.failAfter, row.result);
        EXPECT_FALSE (plugin.state->save (plugin.plugin, out.get())) << row.name;
        // The save must give up at the first bad answer. With failAfter 3 that is the fourth call,
        // and a save that retried after a 0 could loop without end.
        EXPECT_LE (out.calls, row.failAfter + 1) << row.name;
    }
}

TEST_F (ClapState, AnythingButOurStateIsRefusedAndChangesNothing)
{
    changeSound (plugin);
    const auto good = saveState (plugin);
    const auto before = allValues (plugin);

    // The seed is fixed and the generator is defined by the standard, so each run sends the same
    // noise and a failure can be repeated.
    std::mt19937 random (7);
    std::vector<std::uint8_t> noise (5000);
    for (auto& b : noise)
        b = static_cast<std::uint8_t> (random());

    juce::MemoryBlock foreign;
    // JUCE's own function wraps the XML, so the container is well formed and the refusal has to
    // come from what is inside it.
    juce::AudioProcessor::copyXmlToBinary (juce::XmlElement ("SOMEONE_ELSES_PLUGIN"), foreign);
    const auto* foreignBytes = static_cast<const std::uint8_t*> (foreign.getData());

    juce::String deep;
    for (int i = 0; i < 100000; ++i)
        deep << "<a>";
    // Another plug-in of the same framework whose tree bears our root's name.
    juce::MemoryBlock sameName;
    juce::AudioProcessor::copyXmlToBinary (*juce::parseXML (R"(<PARAMS><PARAM id="gain" value="0.5"/><PARAM id="drive" value="0.2"/><PARAM id="attack" value="0.1"/></PARAMS>)"),
                                           sameName);
    const auto* sameNameBytes = static_cast<const std::uint8_t*> (sameName.getData());

    struct Row
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        // The byte position at which reading fails; -1 leaves the stream without an error. Half of
        // a good state is tested both ways: as a stream that simply ends and as one that reports
        // an error.
        long errorAt;
    };
    const Row rows[] = {
        { "empty", {}, -1 },
        { "random bytes", noise, -1 },
        { "the first half of a state", std::vector<std::uint8_t> (good.begin(), good.begin() + static_cast<long> (good.size() / 2)), -1 },
        { "a read error half way", good, static_cast<long> (good.size() / 2) },
        { "a read error at once", good, 0 },
        { "another plug-in's state", std::vector<std::uint8_t> (foreignBytes, foreignBytes + foreign.getSize()), -1 },
        { "another plug-in's tree of our root's name", std::vector<std::uint8_t> (sameNameBytes, sameNameBytes + sameName.getSize()), -1 },
        // The framework's parser alone never returns from the first, and overflows the stack on the second.
        { "a processing instruction between text", binaryStateOfText ("<QUARLOW>x<?pi?>y</QUARLOW>"), -1 },
        { "nesting past any stack", binaryStateOfText (deep), -1 },
    };

    TestHost otherHost;
    PluginUnderTest other (scope.factory(), otherHost);
    ASSERT_TRUE (other.init());
    // A sound of the user's own, which a load of a default sound would replace.
    changeSound (other);
    const auto untouched = allValues (other);
    for (const auto& row : rows)
    {
        // One instance takes all the rows, so each refusal must leave its values as they were for
        // the next row to start from the same sound.
        MemoryInputStream in (row.bytes, 1000, row.errorAt);
        EXPECT_FALSE (other.state->load (other.plugin, in.get())) << row.name;
        EXPECT_EQ (allValues (other), untouched) << row.name;
    }
    // The first instance has loaded nothing. Its values are compared too, since both instances
    // live in the same module and a load must not reach across.
    EXPECT_EQ (allValues (plugin), before);
}

TEST_F (ClapState, AnEndlessStreamIsRefused)
{
    struct Endless
    {
        std::uint64_t total = 0;
    } endless;
    // A lambda without captures converts to the C function pointer, so the byte count travels
    // through ctx. The stream grants each request in full and does not report an end, which leaves
    // it to the plug-in to stop reading.
    clap_istream_t in { &endless, [] (const clap_istream_t* s, void* data, std::uint64_t size) -> std::int64_t {
                           static_cast<Endless*> (s->ctx)->total += size;
                           std::memset (data, 'x', size);
                           return static_cast<std::int64_t> (size);
                       } };
    EXPECT_FALSE (plugin.state->load (plugin.plugin, &in));
    // The plug-in may take at most 65 MiB, that is 68157440 bytes, before it gives up.
    EXPECT_LE (endless.total, 65u * 1024u * 1024u);
}

TEST_F (ClapState, ReportsOneStereoOutputAndOneMidiInput)
{
    EXPECT_EQ (plugin.audioPorts->count (plugin.plugin, false), 1u);
    EXPECT_EQ (plugin.audioPorts->count (plugin.plugin, true), 0u);
    clap_audio_port_info_t port {};
    ASSERT_TRUE (plugin.audioPorts->get (plugin.plugin, 0, false, &port));
    // Hosts refer to ports by id rather than by position, so this 1 and the 32 of the note port
    // should stay the same between builds.
    EXPECT_EQ (port.id, 1u);
    EXPECT_STREQ (port.name, "Out");
    EXPECT_EQ (port.flags, CLAP_AUDIO_PORT_IS_MAIN);
    EXPECT_EQ (port.channel_count, 2u);
    ASSERT_NE (port.port_type, nullptr);
    EXPECT_STREQ (port.port_type, CLAP_PORT_STEREO);
    // There is no audio input that the output could share its buffer with, so no pair is named.
    EXPECT_EQ (port.in_place_pair, CLAP_INVALID_ID);

    EXPECT_EQ (plugin.notePorts->count (plugin.plugin, true), 1u);
    EXPECT_EQ (plugin.notePorts->count (plugin.plugin, false), 0u);
    clap_note_port_info_t note {};
    ASSERT_TRUE (plugin.notePorts->get (plugin.plugin, 0, true, &note));
    EXPECT_EQ (note.id, 32u);
    EXPECT_EQ (note.supported_dialects, CLAP_NOTE_DIALECT_MIDI);
    EXPECT_EQ (note.preferred_dialect, CLAP_NOTE_DIALECT_MIDI);
    EXPECT_STREQ (note.name, "JUCE Note Input");
}

TEST_F (ClapState, TailFollowsTheRateAndIsZeroWhileInactive)
{
    EXPECT_EQ (plugin.tail->get (plugin.plugin), 0u);
    struct Row
    {
        double rate;
        std::uint32_t samples;
    };
    // Each count is eight seconds at its rate: 48000 * 8 = 384000. The plug-in is deactivated
    // after each row because a new rate can only be set by activating again.
    for (const auto& row : { Row { 44100.0, 352800u }, Row { 48000.0, 384000u }, Row { 96000.0, 768000u } })
    {
        ASSERT_TRUE (plugin.activate (row.rate));
        EXPECT_EQ (plugin.tail->get (plugin.plugin), row.samples) << row.rate;
        plugin.deactivate();
    }
    EXPECT_EQ (plugin.tail->get (plugin.plugin), 0u);
}

TEST_F (ClapState, RenderModesAreAcceptedAndNoNotesAreNamed)
{
    EXPECT_FALSE (plugin.render->has_hard_realtime_requirement (plugin.plugin));
    EXPECT_TRUE (plugin.render->set (plugin.plugin, CLAP_RENDER_OFFLINE));
    EXPECT_TRUE (plugin.render->set (plugin.plugin, CLAP_RENDER_REALTIME));

    EXPECT_EQ (plugin.noteName->count (plugin.plugin), 0u);
    clap_note_name_t name {};
    // With a count of 0 even index 0 is out of range, so the query must answer false.
    EXPECT_FALSE (plugin.noteName->get (plugin.plugin, 0, &name));
}

TEST_F (ClapState, TrackInfoFromTheHostIsReadWhenItChanges)
{
    host.trackInfo.flags = CLAP_TRACK_INFO_HAS_TRACK_NAME;
    std::memset (host.trackInfo.name, 'A', sizeof (host.trackInfo.name)); // not terminated: must not be read past
    plugin.trackInfo->changed (plugin.plugin);
    // The count covers the host's whole life, so exactly one means that initialisation did not ask
    // for the track information and the change asked once.
    EXPECT_EQ (host.trackInfoCalls, 1);
    EXPECT_TRUE (host.logLines().empty());
}

TEST (ClapStateHosts, TrackInfoChangedWithoutTheHostsTrackInfoIsRefused)
{
    const EntryScope scope;
    HostOptions options;
    // The option is set before the host is built, so the plug-in already meets a host without this
    // extension during init, which must succeed all the same.
    options.trackInfo = false;
    TestHost host (options);
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    plugin.trackInfo->changed (plugin.plugin);
    EXPECT_TRUE (host.logged ("host called clap_plugin_track_info.changed() but does not provide a complete clap_host_track_info interface"));
}
