// The editor follows the values the host sets on the audio thread even when the host's
// request_callback never calls back: its own tick takes them up.
#include "HostedSynth.h"
#include "ui/ComponentSearch.h"
#include "tessik/widgets/Knob.h"

#include <vector>

using namespace quarlow::clap_test;

namespace
{
// A host whose request_callback does nothing, with the timers and descriptors such hosts offer.
HostOptions hostThatNeverCallsBack()
{
    auto options = windowHostOptions();
    options.timerSupport = true;
    options.posixFdSupport = true;
    return options;
}

std::vector<tessik::widgets::Knob*> knobsOf (juce::Component& editor, const juce::String& parameterId)
{
    std::vector<tessik::widgets::Knob*> bound;
    for (auto* knob : quarlow::test::findAll<tessik::widgets::Knob> (editor))
        if (knob->getParameterId() == parameterId)
            bound.push_back (knob);
    return bound;
}

clap_id clapIdOf (const char* parameterId) { return static_cast<clap_id> (juce::String (parameterId).hashCode()); }
} // namespace

TEST (ClapEditorHostValues, TheKnobFollowsTheHostOnTheEditorsTickWithoutACallback)
{
    HostedSynth synth (hostThatNeverCallsBack());
    ASSERT_TRUE (synth.create());
    const auto knobs = knobsOf (*synth.editor(), "filterCutoff");
    ASSERT_FALSE (knobs.empty());
    // The descriptors are the host's to watch: the only timer is the editor's tick.
    ASSERT_EQ (synth.host.timers.size(), 1u);

    synth.plugin->start();
    StereoOutput output;
    // Each value after the first too: nothing that waits for the host's callback stays set.
    for (const double hertz : { 14500.0, 5500.0, 9000.0 })
    {
        InputEvents in;
        in.paramValue (0, clapIdOf ("filterCutoff"), hertz);
        synth.plugin->process (output, 256, &in);
        EXPECT_GT (synth.host.callbackRequests.load(), 0);

        synth.host.fireTimers (synth.plugin->plugin);
        for (auto* knob : knobs)
            EXPECT_NEAR (knob->getValue(), hertz, hertz * 1.0e-4) << "after one tick";
    }

    // Closed, the editor's tick is the host's no more.
    synth.gui->destroy (synth.plugin->plugin);
    EXPECT_TRUE (synth.host.timers.empty());
    synth.plugin->audio.run ([&] { synth.plugin->plugin->stop_processing (synth.plugin->plugin); });
    synth.plugin->deactivate();
}

TEST (ClapEditorHostValues, ANotificationWaitingForACallbackReachesTheHostOnTheTick)
{
    // Without a thread-check a notification waits for the host's callback; this host never
    // makes one, and the editor's tick delivers it.
    auto options = hostThatNeverCallsBack();
    options.threadCheck = false;
    HostedSynth synth (options);
    ASSERT_TRUE (synth.create());
    synth.processor->setPatternStep (0, 40, false, false, 0.8f);
    EXPECT_EQ (synth.host.markDirtyCalls.load(), 0);
    synth.host.fireTimers (synth.plugin->plugin);
    EXPECT_EQ (synth.host.markDirtyCalls.load(), 1);
    synth.host.fireTimers (synth.plugin->plugin);
    EXPECT_EQ (synth.host.markDirtyCalls.load(), 1);
}
