// The module as a host first meets it: the exported entry, its factory and the descriptor.
#include "AudioMeasures.h"
#include "ClapModule.h"
#include "PluginUnderTest.h"
#include "TestHost.h"
#include "processor/EditorFactory.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <vector>

using namespace quarlow::clap_test;

TEST (ClapEntry, ExportsACompatibleEntryThatToleratesRepeatedInitAndDeinit)
{
    const auto& entry = ClapModule::get().entry();
    EXPECT_EQ (entry.clap_version.major, 1u);
    EXPECT_EQ (entry.clap_version.minor, 2u);
    EXPECT_EQ (entry.clap_version.revision, 7u);

    // Hosts may init and deinit repeatedly, and nest them; a plug-in made in one round must not
    // depend on state of an earlier round.
    for (int round = 0; round < 3; ++round)
    {
        // Init is called twice, and the two deinit calls at the end of the round balance it, so
        // each round ends with the count it began with.
        ASSERT_TRUE (entry.init (ClapModule::get().path().c_str()));
        ASSERT_TRUE (entry.init (ClapModule::get().path().c_str()));
        const auto* factory = static_cast<const clap_plugin_factory_t*> (entry.get_factory (CLAP_PLUGIN_FACTORY_ID));
        ASSERT_NE (factory, nullptr);
        {
            // The inner block ends the lives of the plug-in and the host before the deinits, so
            // nothing made by the factory outlives the entry's initialised state. The plug-in is
            // declared after the host and therefore goes first.
            TestHost host;
            PluginUnderTest plugin (*factory, host);
            EXPECT_TRUE (plugin.init());
            EXPECT_TRUE (plugin.activate (48000.0));
            plugin.deactivate();
        }
        entry.deinit();
        entry.deinit();
    }
}

TEST (ClapEntry, HandsOutOnlyThePluginFactory)
{
    const auto& entry = ClapModule::get().entry();
    const EntryScope scope;
    struct Row
    {
        const char* id;
        bool offered;
    };
    // The first ids differ by one character at the end, longer and shorter, so a comparison by
    // prefix in either direction would fail. The others are factory ids that CLAP defines but this
    // module does not offer.
    const Row rows[] = {
        { "clap.plugin-factory", true },
        { "clap.plugin-factory!", false },
        { "clap.plugin-factor", false },
        { "", false },
        { CLAP_PRESET_DISCOVERY_FACTORY_ID, false },
        { CLAP_PRESET_DISCOVERY_FACTORY_ID_COMPAT, false },
        { CLAP_PLUGIN_INVALIDATION_FACTORY_ID, false },
        { CLAP_PLUGIN_STATE_CONVERTER_FACTORY_ID, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (entry.get_factory (row.id) != nullptr, row.offered) << row.id;
    // A null id must be answered with null, not read as text.
    EXPECT_EQ (entry.get_factory (nullptr), nullptr);
}

TEST (ClapFactory, DescribesOnePluginForEveryIndex)
{
    const EntryScope scope;
    const auto& factory = scope.factory();
    EXPECT_EQ (factory.get_plugin_count (&factory), 1u);

    const auto* descriptor = factory.get_plugin_descriptor (&factory, 0);
    ASSERT_NE (descriptor, nullptr);
    // The count is 1, yet an index past it gives the very same descriptor rather than null; the
    // pointers are compared, not the contents.
    EXPECT_EQ (factory.get_plugin_descriptor (&factory, 7), descriptor);

    EXPECT_TRUE (clap_version_is_compatible (descriptor->clap_version));
    EXPECT_EQ (descriptor->clap_version.minor, 2u);
    EXPECT_STREQ (descriptor->id, quarlowPluginId);
    EXPECT_STREQ (descriptor->name, "Quarlow");
    EXPECT_STREQ (descriptor->vendor, "Vorne Caskel");
    ASSERT_NE (descriptor->url, nullptr);
    EXPECT_STREQ (descriptor->url, "");
    ASSERT_NE (descriptor->manual_url, nullptr);
    // With a start position of 0, rfind can match only at the beginning, so a result of 0 means
    // that the text starts with the scheme.
    EXPECT_EQ (std::string (descriptor->manual_url).rfind ("https://", 0), 0u);
    ASSERT_NE (descriptor->support_url, nullptr);
    EXPECT_EQ (std::string (descriptor->support_url).rfind ("https://", 0), 0u);
    EXPECT_STREQ (descriptor->version, "0.9.8");
    EXPECT_STREQ (descriptor->description, "Quarlow");

    const char* const expected[] = { "instrument", "synthesizer", "bass", "phase distortion" };
    ASSERT_NE (descriptor->features, nullptr);
    // The order counts as well as the texts. Each entry is asserted non-null first, so a list that
    // ends early stops the test before it reads past the terminator.
    for (size_t i = 0; i < std::size (expected); ++i)
    {
        ASSERT_NE (descriptor->features[i], nullptr) << i;
        EXPECT_STREQ (descriptor->features[i], expected[i]);
    }
    // The list ends with a null pointer: with four features, index 4 must be null, and a fifth
    // feature would fail here.
    EXPECT_EQ (descriptor->features[std::size (expected)], nullptr);
}

TEST (ClapFactory, RefusesAnotherIdWithOneWarningOnStandardErrorOnly)
{
    const EntryScope scope;
    const auto& factory = scope.factory();
    TestHost host;

    // Both streams are captured around the two calls only, so the exact comparisons below see just
    // what the refusals print.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto* plugin = factory.create_plugin (&factory, host.host(), "com.example.other");
    const auto* nullIdPlugin = factory.create_plugin (&factory, host.host(), nullptr);
    const auto err = testing::internal::GetCapturedStderr();
    const auto out = testing::internal::GetCapturedStdout();

    EXPECT_EQ (plugin, nullptr);
    EXPECT_EQ (nullIdPlugin, nullptr);
    // A host's scanner reads standard output as its result: nothing may appear there.
    EXPECT_EQ (out, "");
    // One line is expected for each refused call, and a null id is printed as an empty one. The
    // whole text is compared, so any further output on this stream fails too.
    EXPECT_EQ (err,
               "Warning: CLAP asked for plugin_id 'com.example.other' and JuceCLAPWrapper ID is 'com.mavexe.quarlow'\n"
               "Warning: CLAP asked for plugin_id '' and JuceCLAPWrapper ID is 'com.mavexe.quarlow'\n");
}

TEST (ClapFactory, RefusesAHostOfAnIncompatibleVersion)
{
    const EntryScope scope;
    const auto& factory = scope.factory();
    TestHost host;
    // A copy of the host struct is altered, which leaves the test host's own version as it was.
    // Major 0 is below the lowest compatible major version.
    auto oldHost = *host.host();
    oldHost.clap_version = { 0, 9, 0 };
    EXPECT_EQ (factory.create_plugin (&factory, &oldHost, quarlowPluginId), nullptr);
    // A missing host is refused even though the plug-in id is right.
    EXPECT_EQ (factory.create_plugin (&factory, nullptr, quarlowPluginId), nullptr);
}

TEST (ClapFactory, TwoInstancesAreIndependent)
{
    const EntryScope scope;
    TestHost hostA, hostB;
    PluginUnderTest a (scope.factory(), hostA);
    PluginUnderTest b (scope.factory(), hostB);
    ASSERT_NE (a.plugin, b.plugin);
    // The instances are distinct, but both point to the one shared descriptor.
    EXPECT_EQ (a.plugin->desc, b.plugin->desc);
    ASSERT_TRUE (a.init());
    ASSERT_TRUE (b.init());

    clap_param_info_t info {};
    ASSERT_TRUE (a.params->get_info (a.plugin, 0, &info));
    const double original = b.paramValue (info.id);
    // Picks an end of the range that differs from the present value: in a range of 0 to 1, a value
    // of 0 gives 1 and a value of 0.5 gives 0. Without a real difference the check on the second
    // instance would prove nothing.
    const double changed = info.min_value == original ? info.max_value : info.min_value;

    a.start();
    InputEvents in;
    // The change travels as an event at sample 0 of a processed block, and only the first instance
    // processes one.
    in.paramValue (0, info.id, changed);
    StereoOutput output;
    a.process (output, 64, &in);

    EXPECT_EQ (a.paramValue (info.id), changed);
    EXPECT_EQ (b.paramValue (info.id), original);
}

TEST (ClapFactory, InstancesCreatedOnSeveralThreadsWhileOthersAreDestroyedAllWork)
{
    // The factory is thread-safe: a host may create instances on several threads at once, while
    // its main thread destroys earlier ones. Each instance counts its use of the framework.
    const EntryScope scope;
    TestHost host;
    // Instances of the round before, which are destroyed while the next four are being made; in
    // the first round there are none.
    std::vector<const clap_plugin_t*> earlier;
    for (int round = 0; round < 4; ++round)
    {
        // Sized before the threads start, so each thread writes its own slot without a lock and
        // the vector never reallocates under them.
        std::vector<const clap_plugin_t*> made (4, nullptr);
        std::vector<std::thread> creators;
        for (std::size_t i = 0; i < made.size(); ++i)
            creators.emplace_back ([&scope, &host, &made, i] { made[i] = scope.factory().create_plugin (&scope.factory(), host.host(), quarlowPluginId); });
        // This runs between starting the creators and joining them, so that destruction can
        // overlap creation. These instances are destroyed without ever having been initialised.
        for (const auto* plugin : earlier)
            plugin->destroy (plugin);
        // The slots may be read only after every creator has been joined.
        for (auto& creator : creators)
            creator.join();
        for (const auto* plugin : made)
            ASSERT_NE (plugin, nullptr) << round;
        // Four rounds make sixteen instances; the loop destroys twelve, and the last four stay
        // here to be played below.
        earlier = made;
    }

    // The last round's instances play, and the first one made afterwards too.
    const auto playsANote = [] (PluginUnderTest& plugin) {
        plugin.start();
        StereoOutput output;
        InputEvents in;
        in.noteOn (0, 45);
        plugin.process (output, 512, &in);
        // One block of 512 samples with a note at its start must peak above the audible threshold;
        // silence means that the instance does not work.
        return peakOf (output.left, 0, 512) > audible;
    };
    for (const auto* created : earlier)
    {
        PluginUnderTest plugin (created, host);
        EXPECT_TRUE (playsANote (plugin));
    }
    TestHost laterHost;
    // Made after all the overlapping creation and destruction, with a host of its own, to show
    // that the factory still yields a working instance.
    PluginUnderTest later (scope.factory(), laterHost);
    EXPECT_TRUE (playsANote (later));
}

TEST (ClapExtensions, OffersTheSupportedExtensionsOnlyAndNoEditorYet)
{
    const EntryScope scope;
    TestHost host;
    PluginUnderTest plugin (scope.factory(), host);
    // CLAP allows extensions to be asked for only after init.
    ASSERT_TRUE (plugin.init());

    struct Row
    {
        const char* id;
        bool offered;
    };
    // The editor's row follows what the build reports, so the same table holds with and without an
    // editor. The id in capitals checks that case matters.
    const Row rows[] = {
        { CLAP_EXT_STATE, true },
        { CLAP_EXT_RENDER, true },
        { CLAP_EXT_TRACK_INFO, true },
        { CLAP_EXT_TRACK_INFO_COMPAT, true },
        { CLAP_EXT_LATENCY, true },
        { CLAP_EXT_AUDIO_PORTS, true },
        { CLAP_EXT_PARAMS, true },
        { CLAP_EXT_NOTE_PORTS, true },
        { CLAP_EXT_NOTE_NAME, true },
        { CLAP_EXT_TIMER_SUPPORT, true },
        { CLAP_EXT_TAIL, true },
        { CLAP_EXT_GUI, quarlow::editorIsAvailable() }, // not in the headless core
        { CLAP_EXT_POSIX_FD_SUPPORT, true },
        { CLAP_EXT_CONTEXT_MENU, false },
        { CLAP_EXT_PRESET_LOAD, false },
        { CLAP_EXT_VOICE_INFO, false },
        { CLAP_EXT_STATE_CONTEXT, false },
        { CLAP_EXT_AUDIO_PORTS_CONFIG, false },
        { CLAP_EXT_REMOTE_CONTROLS, false },
        { CLAP_EXT_THREAD_POOL, false },
        { "clap.STATE", false },
        { "", false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (plugin.plugin->get_extension (plugin.plugin, row.id) != nullptr, row.offered) << row.id;
    EXPECT_EQ (plugin.plugin->get_extension (plugin.plugin, nullptr), nullptr);
    // Both track info ids must lead to the same struct; the table above has already shown that
    // neither is null, so this is not two nulls being equal.
    EXPECT_EQ (plugin.extension<void> (CLAP_EXT_TRACK_INFO), plugin.extension<void> (CLAP_EXT_TRACK_INFO_COMPAT));
}
