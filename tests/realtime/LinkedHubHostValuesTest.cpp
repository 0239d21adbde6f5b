#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/widgets/OscRelationHub.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
// A host writing oscillator 1 from its own thread beside a LINKED hub: those are not this editor's edits, so
// oscillator 2 is never written.
TEST (LinkedHubHostValues, HostValuesFromAnotherThreadNeverWriteTheOtherOscillator)
{
    juce::ScopedJuceInitialiser_GUI gui;
    QuarlowAudioProcessor processor;
    quarlow::ui::widgets::OscRelationHub hub (processor);
    auto* relation = processor.apvts.getParameter ("oscRelation");
    relation->setValueNotifyingHost (relation->convertTo0to1 (1.0f));
    tessik::widgets::parameter_change_pump::deliverPending();

    auto* osc2Width = processor.apvts.getParameter ("osc2PulseWidth");
    const auto stored = osc2Width->getValue();

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        const char* ids[] = { "osc1PulseWidth", "osc1DcwDepth", "osc1Level", "osc1Fine" };
        for (int i = 0; i < 2000; ++i)
        {
            auto* parameter = processor.apvts.getParameter (ids[i % 4]);
            parameter->setValueNotifyingHost ((float) (i % 97) / 96.0f);
        }
        done = true;
    });
    while (! done.load())
        tessik::widgets::parameter_change_pump::deliverPending();
    host.join();
    tessik::widgets::parameter_change_pump::deliverPending();

    EXPECT_EQ (osc2Width->getValue(), stored);
    EXPECT_EQ (processor.apvts.getParameter ("osc2DcwDepth")->getValue(),
               processor.apvts.getParameter ("osc2DcwDepth")->getDefaultValue());
}
} // namespace
