// The framework's messages run on the host's loop from init to destroy, editor or not: through
// the descriptors the host watches, or through a short host timer.
#include "HostedSynth.h"
#include "clap/HostEventLoop.h"

#include <algorithm>
#include <poll.h>
#include <unistd.h>

using namespace quarlow::clap_test;

namespace
{
// Starts from the window host's options and overrides just the two loop supports, so tests built
// on it differ only in what the host offers for running messages.
HostOptions loopOptions (bool fds, bool timer)
{
    auto options = windowHostOptions();
    options.posixFdSupport = fds;
    options.timerSupport = timer;
    return options;
}

// JUCE keeps one list of registered descriptors for the whole process. Sorting makes it comparable
// with the host's list, whatever order each was filled in.
std::vector<int> frameworkFds()
{
    auto fds = juce::LinuxEventLoopInternal::getRegisteredFds();
    std::sort (fds.begin(), fds.end());
    return fds;
}

// Takes its argument by value, so the host's own list keeps its order.
std::vector<int> sorted (std::vector<int> fds)
{
    std::sort (fds.begin(), fds.end());
    return fds;
}

// The host's loop, as far as the plug-in sees it: served descriptors, or timer ticks. A tick comes
// when the framework has something to do (one of its descriptors is ready), as a timer would
// find it, so the test waits on the descriptors and never sleeps.
bool serveUntil (HostedSynth& synth, const std::function<bool()>& done, int timeoutMs = quarlow::test::stateDeadlineMs)
{
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (timeoutMs);
    while (! done())
    {
        // Checked after `done`, so a condition that already holds succeeds whatever the timeout.
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        if (! synth.host.watchedFds.empty())
        {
            synth.host.serveFds (synth.plugin->plugin, 20);
            continue;
        }
        // Built anew on each pass, because the messages a tick runs may register or drop
        // descriptors.
        std::vector<pollfd> polled;
        for (const int fd : frameworkFds())
            polled.push_back ({ fd, POLLIN, 0 });
        ::poll (polled.data(), static_cast<nfds_t> (polled.size()), 20);
        // Fires even when the poll ran out its 20 ms with nothing ready, so a quiet descriptor
        // delays a tick but can't hold it back.
        synth.host.fireTimers (synth.plugin->plugin);
    }
    return true;
}
} // namespace

TEST (ClapHostEventLoop, HostWatchesTheFrameworksDescriptorsFromInitToDestroy)
{
    auto synth = std::make_unique<HostedSynth> (loopOptions (true, true));
    ASSERT_FALSE (synth->host.watchedFds.empty());
    // Comparing whole sorted lists also catches a descriptor registered twice, which a search for
    // each one would miss.
    EXPECT_EQ (sorted (synth->host.watchedFds), frameworkFds());
    // Descriptors first: no timer besides them.
    EXPECT_TRUE (synth->host.timers.empty());

    bool ran = false;
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    EXPECT_TRUE (serveUntil (*synth, [&ran] { return ran; }));

    // A descriptor the framework starts or stops watching later follows to the host.
    int pipeEnds[2];
    ASSERT_EQ (::pipe (pipeEnds), 0);
    int reads = 0;
    // The callback has to read the byte: left in the pipe, it would keep the descriptor readable
    // and the callback would run again on the next pass.
    juce::LinuxEventLoop::registerFdCallback (pipeEnds[0], [&reads] (int fd) {
        char byte;
        if (::read (fd, &byte, 1) == 1)
            ++reads;
    });
    // Nothing has served the loop since the registration, so the host must have been told within
    // that call.
    EXPECT_EQ (sorted (synth->host.watchedFds), frameworkFds());
    EXPECT_NE (std::find (synth->host.watchedFds.begin(), synth->host.watchedFds.end(), pipeEnds[0]), synth->host.watchedFds.end());
    ASSERT_EQ (::write (pipeEnds[1], "x", 1), 1);
    EXPECT_TRUE (serveUntil (*synth, [&reads] { return reads == 1; }));
    // Unregistered before the pipe is closed, or the host would be left watching a number the
    // system may hand out again.
    juce::LinuxEventLoop::unregisterFdCallback (pipeEnds[0]);
    EXPECT_EQ (std::find (synth->host.watchedFds.begin(), synth->host.watchedFds.end(), pipeEnds[0]), synth->host.watchedFds.end());
    ::close (pipeEnds[0]);
    ::close (pipeEnds[1]);

    auto& host = synth->host;
    // Taken after the pipe's registration, so it counts that one too. With two descriptors from
    // init, say, it would be 3, and 3 unregistrations must have been made once the plug-in is
    // gone.
    const auto registrations = host.fdRegistrations;
    synth->plugin.reset();
    EXPECT_TRUE (host.watchedFds.empty());
    EXPECT_EQ (host.fdUnregistrations, registrations);
}

TEST (ClapHostEventLoop, WithoutDescriptorsAShortTimerRunsTheMessages)
{
    auto synth = std::make_unique<HostedSynth> (loopOptions (false, true));
    ASSERT_EQ (synth->host.timers.size(), 1u);
    EXPECT_EQ (synth->host.timers[0].periodMs, 16u);
    EXPECT_TRUE (synth->host.watchedFds.empty());

    bool ran = false;
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    // `callAsync` only queues the message; it must still be waiting here, so that the single tick
    // below is what runs it.
    EXPECT_FALSE (ran);
    synth->host.fireTimers (synth->plugin->plugin);
    EXPECT_TRUE (ran);

    // Another timer id is not ours to serve.
    bool second = false;
    juce::MessageManager::callAsync ([&second] { second = true; });
    const auto* timer = synth->plugin->extension<clap_plugin_timer_support_t> (CLAP_EXT_TIMER_SUPPORT);
    // The host gave out one timer, so its id plus 7 belongs to none. The message must stay queued
    // until the real tick that follows.
    timer->on_timer (synth->plugin->plugin, synth->host.timers[0].id + 7);
    EXPECT_FALSE (second);
    synth->host.fireTimers (synth->plugin->plugin);
    EXPECT_TRUE (second);

    auto& host = synth->host;
    synth->plugin.reset();
    EXPECT_TRUE (host.timers.empty());
    EXPECT_EQ (host.timerUnregistrations, 1);
}

TEST (ClapHostEventLoop, DescriptorsTheHostRefusesAreServedOnItsTimer)
{
    auto options = loopOptions (true, true);
    // The host still offers descriptor support but turns registrations down, so the fallback has
    // to follow from the refusal, not from a missing extension.
    options.posixFdRefuses = true;
    auto synth = std::make_unique<HostedSynth> (options);
    EXPECT_TRUE (synth->host.watchedFds.empty());
    ASSERT_EQ (synth->host.timers.size(), 1u);
    EXPECT_EQ (synth->host.timers[0].periodMs, 16u);

    bool ran = false;
    juce::MessageManager::callAsync ([&ran] { ran = true; });
    EXPECT_FALSE (ran);
    synth->host.fireTimers (synth->plugin->plugin);
    EXPECT_TRUE (ran);

    auto& host = synth->host;
    synth->plugin.reset();
    EXPECT_TRUE (host.timers.empty());
    EXPECT_EQ (host.timerUnregistrations, 1);
}

TEST (ClapHostEventLoop, AHostWithNeitherIsLeftAlone)
{
    HostedSynth synth (loopOptions (false, false));
    EXPECT_TRUE (synth.host.timers.empty());
    EXPECT_TRUE (synth.host.watchedFds.empty());
    // An empty list would also result from registering and then unregistering; the count rules
    // that out.
    EXPECT_EQ (synth.host.fdRegistrations, 0);
}

TEST (ClapHostEventLoop, MidiLearnMovesTheParameterWithNoEditorEverOpened)
{
    // Each row turns on exactly one support, so each way of running messages has to carry the
    // change alone.
    struct Row
    {
        bool fds, timer;
    };
    for (const auto& row : { Row { true, false }, Row { false, true } })
    {
        HostedSynth synth (loopOptions (row.fds, row.timer));
        ASSERT_EQ (synth.editor(), nullptr);
        synth.plugin->start();
        const clap_id cutoffId = 1676421509u;
        const double before = synth.plugin->paramValue (cutoffId);

        // Learning is armed before the block that brings the controller, since that block's event
        // is what gets bound.
        ASSERT_GE (synth.processor->beginMidiLearn ("filterCutoff"), 0);
        InputEvents in;
        // A control change for controller 74 with value 0. The check for a moved value below
        // relies on the parameter not starting where 0 puts it.
        in.midi (0, 0xB0, 74, 0);
        StereoOutput output;
        synth.plugin->process (output, 256, &in);
        EXPECT_EQ (synth.processor->getControllerMapping (74), synth.processor->findParameterIndex ("filterCutoff"));

        // The host hears of it only once the processor's timer has run on the host's loop.
        EXPECT_EQ (synth.host.flushRequests.load(), 0);
        ASSERT_TRUE (serveUntil (synth, [&synth] { return synth.host.flushRequests.load() > 0; })) << row.fds;

        OutputEvents out;
        // No input events this time: the parameter event comes from the change learned in the
        // earlier block.
        synth.plugin->process (output, 256, nullptr, &out);
        bool told = false;
        for (std::size_t i = 0; i < out.size(); ++i)
            if (out.header (i).type == CLAP_EVENT_PARAM_VALUE && out.as<clap_event_param_value_t> (i).param_id == cutoffId)
            {
                // Without this flag the test would pass when no matching event came out, as the
                // checks in the loop would not run.
                told = true;
                EXPECT_NE (out.as<clap_event_param_value_t> (i).value, before);
                EXPECT_DOUBLE_EQ (out.as<clap_event_param_value_t> (i).value, synth.plugin->paramValue (cutoffId));
            }
        EXPECT_TRUE (told) << row.fds;
        // CLAP wants `stop_processing` called on the audio thread, and before the plug-in is
        // deactivated on the main thread.
        synth.plugin->audio.run ([&] { synth.plugin->plugin->stop_processing (synth.plugin->plugin); });
        synth.plugin->deactivate();
    }
}
