// The checks in front of every plug-in function: calls out of order, on the wrong thread or with
// bad arguments are logged and refused or let through, and a correct host hears nothing.
#include "ClapModule.h"
#include "PluginUnderTest.h"
#include "TestHost.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

using namespace quarlow::clap_test;

namespace
{
// The member order matters: the host goes first at teardown and the entry is deinitialised last.
// Plug-ins are locals of the test bodies, so they are destroyed before both.
struct ClapLifecycle : public testing::Test
{
    EntryScope scope;
    TestHost host;
};

// Joins the whole log into one text, severity number first. It is empty exactly when nothing was
// logged, which lets a test compare it with "" and show the offending lines on failure.
std::string allLines (const TestHost& host)
{
    std::string text;
    for (const auto& line : host.logLines())
        text += std::to_string (line.severity) + ": " + line.text + "\n";
    return text;
}
} // namespace

TEST_F (ClapLifecycle, ACorrectHostSessionLogsNothing)
{
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    EXPECT_EQ (plugin.params->count (plugin.plugin), 365u);
    EXPECT_EQ (plugin.audioPorts->count (plugin.plugin, false), 1u);
    // The same instance runs the full cycle twice, so a change of rate with a proper deactivation
    // in between must be silent too.
    for (const double rate : { 44100.0, 96000.0 })
    {
        ASSERT_TRUE (plugin.activate (rate, 32, 4096));
        // Asked after activation, since asking earlier is itself logged as a mistake.
        plugin.latency->get (plugin.plugin);
        ASSERT_TRUE (plugin.startProcessing());
        StereoOutput output;
        InputEvents in;
        in.noteOn (0, 40).noteOff (200, 40);
        EXPECT_EQ (plugin.process (output, 512, &in), CLAP_PROCESS_CONTINUE);
        plugin.reset();
        // The last argument picks the thread: true for the audio thread, which flush needs while
        // the plug-in is active, false for the main thread once it is inactive again.
        plugin.flush (nullptr, nullptr, true);
        plugin.stopProcessing();
        plugin.deactivate();
    }
    plugin.flush (nullptr, nullptr, false);
    EXPECT_EQ (allLines (host), "");
}

TEST_F (ClapLifecycle, InitTwiceAnswersTrueWithoutFetchingTheHostAgain)
{
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    // The count after the first init is the baseline. It must be above zero, or the comparison at
    // the end would hold even if the host were never asked.
    const int queries = host.extensionQueries.load();
    EXPECT_GT (queries, 0);

    testing::internal::CaptureStderr();
    // Calls the plug-in's own function table directly. The message is expected on standard error,
    // so the capture has to start before this call.
    EXPECT_TRUE (plugin.plugin->init (plugin.plugin));
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "clap_plugin.init() has been called twice\n");
    EXPECT_EQ (host.extensionQueries.load(), queries);
}

TEST_F (ClapLifecycle, ActivatingTwiceWithAnotherRateDeactivatesFirst)
{
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    ASSERT_TRUE (plugin.activate (48000.0));
    // No deactivation comes between the two calls: the second has to simulate it and still
    // succeed. The tail then tells which rate won, as 8 s are 352800 samples at 44.1 kHz but would
    // be 384000 at 48 kHz.
    ASSERT_TRUE (plugin.activate (44100.0));

    EXPECT_TRUE (host.logged ("Plugin was activated twice"));
    EXPECT_TRUE (host.logged ("The plugin was activated twice and with different sample rates: 48000 and 44100. The host must "
                              "deactivate the plugin first.\nSimulating deactivation."));
    // Active at the new rate: 8 seconds of tail at 44.1 kHz.
    EXPECT_EQ (plugin.tail->get (plugin.plugin), 352800u);

    // The log must be emptied here, because the line about different rates from the call before
    // would make the EXPECT_FALSE below fail. The rate now stays the same, so just the plain
    // complaint is due.
    host.clearLog();
    ASSERT_TRUE (plugin.activate (44100.0));
    EXPECT_TRUE (host.logged ("Plugin was activated twice"));
    EXPECT_FALSE (host.logged ("different sample rates"));
    plugin.deactivate();
}

TEST_F (ClapLifecycle, ActivationWithInvalidArgumentsIsRefused)
{
    struct Row
    {
        double rate;
        std::uint32_t minFrames, maxFrames;
        const char* message;
    };
    // Each row breaks one rule and keeps the other arguments valid, so the message can be tied to
    // a single check. The frame counts are refused at zero, at the largest 32-bit number and when
    // the minimum exceeds the maximum.
    const Row rows[] = {
        { 0.0, 1, 512, "The plugin was activated with an invalid sample rates: 0" },
        { -44100.0, 1, 512, "The plugin was activated with an invalid sample rates: -44100" },
        { 48000.0, 0, 512, "The plugin was activated with an invalid minimum frame count: 0" },
        { 48000.0, 1, 4294967295u, "The plugin was activated with an invalid maximum frame count: 4294967295" },
        { 48000.0, 512, 256, "The plugin was activated with an invalid minmum and maximum frame count: min > max: 512 > 256" },
    };
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    for (const auto& row : rows)
    {
        // Emptied for each row, so that a message can't be credited to a later row.
        host.clearLog();
        EXPECT_FALSE (plugin.activate (row.rate, row.minFrames, row.maxFrames)) << row.message;
        EXPECT_TRUE (host.logged (row.message)) << allLines (host);
        // Still inactive: the tail needs a rate.
        EXPECT_EQ (plugin.tail->get (plugin.plugin), 0u);
    }
}

// Walks one instance through three states: inactive, active but not processing, and processing.
// The same call is refused with a different message in the first two, so the order of the steps
// decides which text is expected.
TEST_F (ClapLifecycle, AudioCallsOutOfOrderAreRefused)
{
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    StereoOutput output;

    EXPECT_FALSE (plugin.startProcessing());
    EXPECT_TRUE (host.logged ("Host called clap_plugin.start_processing() on a deactivated plugin"));
    EXPECT_EQ (plugin.process (output, 64), CLAP_PROCESS_ERROR);
    EXPECT_TRUE (host.logged ("Host called clap_plugin.process() on a deactivated plugin"));
    // Reset and stop return nothing, so the log is the one place where their refusal shows.
    plugin.reset();
    EXPECT_TRUE (host.logged ("Host called clap_plugin.reset() on a deactivated plugin"));
    plugin.stopProcessing();
    EXPECT_TRUE (host.logged ("Host called clap_plugin.stop_processing() on a deactivated plugin"));

    ASSERT_TRUE (plugin.activate (48000.0));
    EXPECT_EQ (plugin.process (output, 64), CLAP_PROCESS_ERROR);
    EXPECT_TRUE (host.logged ("Host called clap_plugin.process() without calling clap_plugin.start_processing()"));
    // Reported as a second stop although no processing was ever started: the earlier stop was
    // turned away as a call on an inactive plug-in, and this check looks at whether processing is
    // running.
    plugin.stopProcessing();
    EXPECT_TRUE (host.logged ("Host called clap_plugin.stop_processing() twice"));

    ASSERT_TRUE (plugin.startProcessing());
    // A repeated start is logged but still answers true, and the block after it is processed
    // normally. A repeated start therefore must not stop or disturb processing.
    EXPECT_TRUE (plugin.startProcessing());
    EXPECT_TRUE (host.logged ("Host called clap_plugin.start_processing() twice"));
    EXPECT_EQ (plugin.process (output, 64), CLAP_PROCESS_CONTINUE);

    plugin.stopProcessing();
    plugin.deactivate();
    plugin.deactivate();
    EXPECT_TRUE (host.logged ("The plugin was deactivated twice."));
}

TEST_F (ClapLifecycle, CallsBeforeInitAreReportedToTheHostAndOnStandardError)
{
    PluginUnderTest plugin (scope.factory(), host);
    testing::internal::CaptureStderr();
    // Without init the host's log is not known yet: the lines go to standard error as well.
    plugin.activate (48000.0);
    const auto err = testing::internal::GetCapturedStderr();
    EXPECT_NE (err.find ("Host is required to call clap_plugin.init() first"), std::string::npos) << err;
    EXPECT_NE (err.find ("clap_plugin.activate() was called before clap_plugin.init()"), std::string::npos) << err;
    // Runs after the capture has ended, so whatever it writes is not part of the text examined
    // above.
    plugin.deactivate();
}

TEST_F (ClapLifecycle, DestroyingAnActivePluginDeactivatesItFirst)
{
    // Held by pointer so that the plug-in can be destroyed in mid-test, while the host is still
    // there to be asked for its log.
    auto plugin = std::make_unique<PluginUnderTest> (scope.factory(), host);
    plugin->start();
    plugin->stopProcessing();
    // This is the reset of the unique_ptr, which destroys the wrapper, and not the plug-in's reset
    // function. Processing has been stopped but the plug-in is still active, so the missing
    // deactivation is what gets reported.
    plugin.reset();
    EXPECT_TRUE (host.logged ("host forgot to deactivate the plugin before destroying it"));
}

TEST_F (ClapLifecycle, WrongThreadsAreReportedAndTheCallGoesOn)
{
    PluginUnderTest plugin (scope.factory(), host);
    plugin.start();
    StereoOutput output;
    // processHere makes the call on the test's own thread instead of the audio thread. The block
    // must still be processed: a thread mistake is reported, not refused.
    EXPECT_EQ (plugin.processHere (output, 64), CLAP_PROCESS_CONTINUE);
    EXPECT_TRUE (host.logged ("Host called the method clap_plugin.process() on wrong thread! It must be called on audio thread!"));

    // Starts at zero, so 365 proves that the call went on despite the complaint. Reading it right
    // after run relies on run returning once the lambda has finished.
    std::uint32_t count = 0;
    plugin.audio.run ([&] { count = plugin.params->count (plugin.plugin); });
    EXPECT_EQ (count, 365u);
    EXPECT_TRUE (host.logged ("Host called the method clap_plugin_params.count() on wrong thread! It must be called on main thread!"));

    // Flush belongs to the audio thread while active.
    host.clearLog();
    // The reverse mistake: false sends the flush from the main thread while the plug-in is active.
    plugin.flush (nullptr, nullptr, false);
    EXPECT_TRUE (host.logged ("Host called the method clap_plugin_params.flush() on wrong thread! It must be called on audio thread!"));
}

TEST_F (ClapLifecycle, ArgumentChecksOfTheExtensions)
{
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    clap_param_info_t info {};
    clap_audio_port_info_t port {};
    clap_note_port_info_t notePort {};
    clap_note_name_t name {};
    char text[32] {};
    double value = 0.0;
    // Must stay a number that no parameter uses as its id, or the rows built with it would stop
    // being refused.
    const clap_id unknownId = 12345;

    struct Row
    {
        bool answer;
        const char* message;
    };
    // The calls are made while this table is being initialised, in the order written, so all
    // messages are in the log before the loop below starts. Clearing the log inside that loop
    // would lose them. The indices are the first ones out of range: 365 for the parameters, 1 for
    // the single audio output, 0 for lists that are empty.
    const Row rows[] = {
        { plugin.params->get_info (plugin.plugin, 365, &info), "called clap_plugin_params.info with an index out of bounds: 365 >= 365" },
        { plugin.params->get_value (plugin.plugin, unknownId, &value), "clap_plugin_params.value called with invalid param_id: 12345" },
        { plugin.params->value_to_text (plugin.plugin, unknownId, 0.0, text, sizeof (text)),
          "clap_plugin_params.value_to_text called with invalid param_id: 12345" },
        { plugin.params->text_to_value (plugin.plugin, unknownId, "1", &value),
          "clap_plugin_params.text_to_value called with invalid param_id: 12345" },
        { plugin.audioPorts->get (plugin.plugin, 1, false, &port), "Host called clap_plugin_audio_ports.info() with an index out of bounds: 1 >= 1" },
        { plugin.audioPorts->get (plugin.plugin, 0, true, &port), "Host called clap_plugin_audio_ports.info() with an index out of bounds: 0 >= 0" },
        { plugin.notePorts->get (plugin.plugin, 0, false, &notePort), "Host called clap_plugin_note_ports.info() with an index out of bounds: 0 >= 0" },
        { plugin.noteName->get (plugin.plugin, 0, &name), "host called clap_plugin_note_name.get with an index out of bounds: 0 >= 0" },
        { plugin.render->set (plugin.plugin, 2), "host called clap_plugin_render.set_mode with an unknown mode : 2" },
    };
    for (const auto& row : rows)
    {
        EXPECT_FALSE (row.answer) << row.message;
        EXPECT_TRUE (host.logged (row.message)) << row.message << "\n" << allLines (host);
    }

    // The remaining argument checks need a valid id, otherwise the id check would refuse the call
    // first and hide the one under test.
    clap_param_info_t first {};
    ASSERT_TRUE (plugin.params->get_info (plugin.plugin, 0, &first));
    EXPECT_FALSE (plugin.params->value_to_text (plugin.plugin, first.id, 0.0, nullptr, 32));
    EXPECT_TRUE (host.logged ("clap_plugin_params.value_to_text called with a null display pointer"));
    // A capacity of 1 has room for the terminator and no text, so it is refused. The refusal
    // starts below two bytes.
    EXPECT_FALSE (plugin.params->value_to_text (plugin.plugin, first.id, 0.0, text, 1));
    EXPECT_TRUE (host.logged ("clap_plugin_params.value_to_text called with a empty buffer (less than one character)"));
    EXPECT_FALSE (plugin.params->text_to_value (plugin.plugin, first.id, nullptr, &value));
    EXPECT_TRUE (host.logged ("clap_plugin_params.text_to_value called with a null display pointer"));
    EXPECT_FALSE (plugin.params->text_to_value (plugin.plugin, first.id, "1", nullptr));
    EXPECT_TRUE (host.logged ("clap_plugin_params.text_to_value called with a null value pointer"));
    EXPECT_FALSE (plugin.params->get_value (plugin.plugin, first.id, nullptr));
    // For null streams, as for the null value pointer above, the refusal alone is checked and no
    // log text is expected.
    EXPECT_FALSE (plugin.state->save (plugin.plugin, nullptr));
    EXPECT_FALSE (plugin.state->load (plugin.plugin, nullptr));

    const auto* timer = plugin.extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    ASSERT_NE (timer, nullptr);
    // on_timer returns nothing, so its check can be seen in the log alone.
    timer->on_timer (plugin.plugin, CLAP_INVALID_ID);
    EXPECT_TRUE (host.logged ("Host called clap_plugin_timer_support.on_timer with an invalid timer_id"));

    // Before activation the answer is 0 along with the complaint, not a latency left to chance.
    EXPECT_EQ (plugin.latency->get (plugin.plugin), 0u);
    EXPECT_TRUE (host.logged ("It is wrong to query the latency before the plugin is activated"));
}

TEST_F (ClapLifecycle, LatencyIsReportedWhileActivatingWithoutARestart)
{
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    // Zero is also what the plug-in answers before its first activation, so a first latency above
    // zero counts as a change.
    std::uint32_t previous = 0;
    int expectedChanges = 0;
    // The host is to be told when the latency differs from that of the previous activation, and
    // not otherwise. The second 48000 in a row therefore adds no call, while other steps add one
    // if the value really moves.
    for (const double rate : { 44100.0, 48000.0, 48000.0, 96000.0, 44100.0 })
    {
        ASSERT_TRUE (plugin.activate (rate));
        const auto latency = plugin.latency->get (plugin.plugin);
        if (latency != previous)
            ++expectedChanges;
        EXPECT_EQ (host.latencyChangedCalls.load(), expectedChanges) << rate;
        previous = latency;
        plugin.deactivate();
    }
    // Guards against an empty pass: if no rate changed the latency, the comparisons in the loop
    // would have shown nothing.
    EXPECT_GT (expectedChanges, 0);
    EXPECT_EQ (host.restartRequests.load(), 0);
}

TEST (ClapLifecycleHosts, AHostWithoutThreadCheckHearsNoThreadComplaints)
{
    const EntryScope scope;
    HostOptions options;
    // The options must be set before the host is built from them.
    options.threadCheck = false;
    TestHost host (options);
    PluginUnderTest plugin (scope.factory(), host);
    plugin.start();
    StereoOutput output;
    plugin.processHere (output, 64); // on the "wrong" thread, which this host cannot tell
    EXPECT_FALSE (host.logged ("wrong thread"));
}

TEST (ClapLifecycleHosts, WithoutAHostLogTheLinesGoToStandardError)
{
    const EntryScope scope;
    HostOptions options;
    options.log = false;
    TestHost host (options);
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    // The capture starts after init, so the exact comparison sees the one line from the
    // deactivation below and nothing from the setup. An inactive plug-in reports "twice" even if
    // it was never activated.
    testing::internal::CaptureStderr();
    plugin.deactivate();
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "The plugin was deactivated twice.\n");
}

TEST (ClapLifecycleHosts, APartialParamsTableIsReportedOnceAndNeverCalled)
{
    const EntryScope scope;
    HostOptions options;
    options.paramsComplete = false;
    TestHost host (options);
    PluginUnderTest plugin (scope.factory(), host);
    ASSERT_TRUE (plugin.init());
    // The exact count matters: a complaint repeated for each lookup or each absent function would
    // fail here.
    EXPECT_EQ (host.countLogged ("clap_host_params is partially implemented"), 1);
}
