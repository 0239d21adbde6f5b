// "lfo1Sync" moves with host automation on the audio thread while the editor's SYNC/RATE switch
// listens to it. The listener may only raise a flag there: under the realtime sanitizer its
// callback runs inside a mark that reports any allocation, lock or wait, and under the thread
// sanitizer the message thread's deliveries race with the audio thread's writes.
#include "RealtimeHarness.h"
#include "support/AllocationGuard.h"

#include "processor/realtime/RealtimeContract.h"
#include "tessik/widgets/SegmentedControl.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace quarlow::test
{
namespace
{
// The listener's own call, checked by the realtime sanitizer (the framework's notification around
// it takes a lock of its own, so only this call is marked).
#if defined(__clang__)
 #pragma clang diagnostic push
 #pragma clang diagnostic ignored "-Wunknown-warning-option"
 #pragma clang diagnostic ignored "-Wfunction-effects"
#endif
void hearChangeOnTheAudioThread (juce::AudioProcessorParameter::Listener& listener, int index, float value) QUARLOW_NONBLOCKING
{
    listener.parameterValueChanged (index, value);
}
#if defined(__clang__)
 #pragma clang diagnostic pop
#endif

TEST (LfoSyncListener, AudioThreadWritesOnlyRaiseAFlagThatTheMessageThreadDelivers)
{
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 128);
    auto* sync = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter ("lfo1Sync"));
    ASSERT_NE (sync, nullptr);

    std::atomic<int> seenIndex { -1 };
    int deliveries = 0;
    tessik::widgets::SegmentedControl::ParamListener listener (*sync, [&]
                                                               {
                                                                   ++deliveries;
                                                                   seenIndex = sync->getIndex();
                                                               });

    std::atomic<bool> done { false };
    std::size_t allocations = 0;
    std::thread audio ([&]
                       {
                           juce::AudioBuffer<float> buffer (2, 128);
                           juce::MidiBuffer midi;
                           for (int block = 0; block < 2001; ++block)
                           {
                               const float value = (block % 2 == 0) ? 1.0f : 0.0f;
                               {
                                   AllocationGuard guard;
                                   sync->setValueNotifyingHost (value); // host automation between blocks
                                   hearChangeOnTheAudioThread (listener, sync->getParameterIndex(), value);
                                   allocations += guard.allocations();
                               }
                               processor.processBlock (buffer, midi);
                           }
                           done = true;
                       });
    while (! done)
        tessik::widgets::parameter_change_pump::deliverPending();
    audio.join();
    tessik::widgets::parameter_change_pump::deliverPending();

    // The last block left the LFO synced, and the last delivery saw it.
    EXPECT_EQ (allocations, 0u);
    EXPECT_GT (deliveries, 0);
    EXPECT_EQ (seenIndex.load(), 1);
    processor.releaseResources();
}
} // namespace
} // namespace quarlow::test
