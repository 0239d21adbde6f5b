// What the editor shows of MIDI learn and of its notices, driven through the display server:
// the learn pulse shows exactly while the processor is armed for that control, and toasts shown
// one after another stand apart. Skipped without a display.
#include "ui/display/EditorUnderInput.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "tessik/widgets/Toast.h"

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;
using tessik::widgets::Knob;

class LearnOnScreen : public quarlow::test::EditorUnderInput
{
protected:
    void SetUp() override
    {
        EditorUnderInput::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        processor.prepareToPlay (48000.0, 64);
    }

    void TearDown() override
    {
        processor.releaseResources();
        EditorUnderInput::TearDown();
    }

    Knob& knobCalled (const juce::String& caption)
    {
        for (auto* knob : quarlow::test::findAll<Knob> (*editor))
            if (knob->getTitle() == caption && knob->isShowing())
                return *knob;
        ADD_FAILURE() << "no knob " << caption;
        return *quarlow::test::findAll<Knob> (*editor).front();
    }

    // The controls that pulse for MIDI learn now.
    std::vector<juce::String> pulsing()
    {
        std::vector<juce::String> found;
        for (auto* knob : quarlow::test::findAll<Knob> (*editor))
            if (knob->isMidiLearnActive())
                found.push_back (knob->getTitle());
        for (auto* field : quarlow::test::findAll<tessik::widgets::ScrubField> (*editor))
            if (field->isMidiLearnActive())
                found.push_back (field->getTitle());
        return found;
    }

    void chooseFromMenu (Knob& knob, const juce::String& item)
    {
        input.click (DisplayServerInput::centreOf (knob), 3);
        ASSERT_TRUE (clickMenuItem (item)) << item;
        pumpMessagesUntil ([] { return ! anyMenuOpen(); });
        DisplayServerInput::settle();
    }

    void sendController (int number, int value)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 0);
        processor.processBlock (buffer, midi);
    }
};

TEST_F (LearnOnScreen, TheLearnPulseShowsExactlyWhileTheProcessorIsArmedForTheControl)
{
    using Names = std::vector<juce::String>;
    auto& cutoff = knobCalled ("CUTOFF");
    auto& resonance = knobCalled ("RESO");

    chooseFromMenu (cutoff, "MIDI learn");
    EXPECT_EQ (pulsing(), Names { "CUTOFF" });

    // Arming another control disarms the first: one pulse, on the newly armed.
    chooseFromMenu (resonance, "MIDI learn");
    EXPECT_EQ (pulsing(), Names { "RESO" });
    EXPECT_TRUE (processor.isMidiLearnArmedFor ("filterReso"));

    // A controller is learnt: nothing is armed, nothing pulses.
    sendController (20, 90);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return pulsing().empty(); })) << "the pulse outlives the learning";
    EXPECT_EQ (processor.getControllerMapping (20), processor.findParameterIndex ("filterReso"));

    // Armed again, then cancelled from the same menu.
    chooseFromMenu (cutoff, "MIDI learn");
    EXPECT_EQ (pulsing(), Names { "CUTOFF" });
    chooseFromMenu (cutoff, "Cancel MIDI learn");
    EXPECT_TRUE (pulsing().empty());
    EXPECT_FALSE (processor.isMidiLearnArmedFor ("filterCutoff"));
}

TEST_F (LearnOnScreen, TwoToastsShownATenthOfASecondApartStandOneStepApart)
{
    auto first = tessik::widgets::Toast::show (*editor, "Preset saved: one", tessik::widgets::Toast::Tone::success, 1600);
    pumpMessagesFor (100); // the gap between the two toasts, not a wait before a check
    auto second = tessik::widgets::Toast::show (*editor, "Preset saved: two", tessik::widgets::Toast::Tone::success, 1600);
    auto& animator = juce::Desktop::getInstance().getAnimator();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! animator.isAnimating (first.getComponent()) && ! animator.isAnimating (second.getComponent()); }));
    ASSERT_NE (first.getComponent(), nullptr);
    ASSERT_NE (second.getComponent(), nullptr);
    EXPECT_EQ (second->getY() - first->getY(), tessik::widgets::Toast::stackStep);
    EXPECT_EQ (first->getX(), second->getX());
    EXPECT_FLOAT_EQ (first->getAlpha(), 1.0f);
}
} // namespace
