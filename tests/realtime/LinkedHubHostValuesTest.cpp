// A host writes oscillator 1 from its own thread, with and without its own gestures, while a person edits in the
// editor and the LINKED mirror copies that person's edits. Only the editor's user edits may reach oscillator 2: a
// host value that were copied would rewrite a stored sound and send the copy back to the host as a user edit.
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/widgets/LinkedOscillatorMirror.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace
{
void writeInGesture (juce::AudioProcessorParameter& parameter, float value)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (value);
    parameter.endChangeGesture();
}

TEST (LinkedHubHostValues, HostValuesFromAnotherThreadNeverWriteTheOtherOscillator)
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    QuarlowAudioProcessor processor;
    quarlow::ui::widgets::LinkedOscillatorMirror mirror (processor);
    auto& tree = processor.apvts;
    auto* relation = tree.getParameter ("oscRelation");
    relation->setValueNotifyingHost (relation->convertTo0to1 (1.0f));
    tessik::widgets::parameter_change_pump::deliverPending();

    const juce::StringArray hostIds { "osc1PulseWidth", "osc1DcwDepth", "osc1Level", "osc1Fine" };
    const juce::StringArray storedIds { "osc2PulseWidth", "osc2DcwDepth", "osc2Level", "osc2Fine" };
    std::vector<float> stored;
    for (const auto& id : storedIds)
        stored.push_back (tree.getParameter (id)->getValue());

    std::atomic<bool> done { false };
    std::thread host ([&]
    {
        for (int i = 0; i < 2000; ++i)
        {
            auto* parameter = tree.getParameter (hostIds[i % hostIds.size()]);
            const auto value = (float) (i % 97) / 96.0f;
            // A host that brackets its automation in gestures still is not this editor's user.
            if (i % 2 == 0)
                writeInGesture (*parameter, value);
            else
                parameter->setValueNotifyingHost (value);
        }
        done = true;
    });

    // Meanwhile the person drags oscillator 1's SEMI in this editor, so the mirror is busy copying real edits.
    auto* semitone = tree.getParameter ("osc1Semitone");
    for (int step = 0; step < 64 || ! done.load(); ++step)
    {
        writeInGesture (*semitone, step % 2 == 0 ? 0.25f : 0.75f);
        tessik::widgets::parameter_change_pump::deliverPending();
    }
    host.join();
    tessik::widgets::parameter_change_pump::deliverPending();

    for (int i = 0; i < storedIds.size(); ++i)
        EXPECT_EQ (tree.getParameter (storedIds[i])->getValue(), stored[(size_t) i]) << storedIds[i];
    EXPECT_NE (semitone->getValue(), semitone->getDefaultValue());
    EXPECT_EQ (tree.getParameter ("osc2Semitone")->getValue(), semitone->getValue());
}
} // namespace
