// Values typed over the text a control shows, through the display server: a double-click on any
// value text leaves the whole value selected, whether the first click opened the typing (the
// envelope fields) or the double-click did (knobs, fields, chips), and the text typed over it is
// read with its unit. Skipped without a display.
#include "ui/display/EditorUnderInput.h"
#include "tessik/widgets/InlineChipSlider.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/Header.h"
#include "ui/views/PerformControls.h"

#include <functional>

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;
using tessik::widgets::InlineChipSlider;
using tessik::widgets::Knob;
using tessik::widgets::ScrubField;

// A value text on screen: its control, the point of the text in the control's coordinates, and
// the typing the control has open (null when none).
struct ValueText
{
    juce::Component* control = nullptr;
    std::function<juce::Point<int>()> where;
    std::function<juce::TextEditor*()> typing;
};

class TypedValues : public quarlow::test::EditorUnderInput
{
protected:
    ValueText fieldText (const juce::String& id)
    {
        if (auto* field = showingFieldFor (id))
            return { field, [field] { return field->getValueTextBounds().getCentre(); }, [field] { return field->getInlineEditor(); } };
        ADD_FAILURE() << "no field for " << id;
        return {};
    }

    ValueText knobText (const juce::String& id)
    {
        if (auto* knob = showingKnobFor (id))
            return { knob, [knob] { return knob->getValueTextBounds().getCentre(); }, [knob] { return knob->getInlineEditor(); } };
        ADD_FAILURE() << "no knob for " << id;
        return {};
    }

    static ValueText chipText (InlineChipSlider& chip)
    {
        return { &chip, [&chip] { return chip.getLocalBounds().getCentre(); }, [&chip] { return chip.getInlineEditor(); } };
    }

    // Double-clicks the value text as a hand does, expects typing open over the whole value,
    // types the text over it and presses Return.
    void typeOver (const ValueText& value, const juce::String& text)
    {
        ASSERT_NE (value.control, nullptr);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return value.where() != juce::Point<int>(); })) << "never painted";
        input.doubleClick (DisplayServerInput::onScreen (*value.control, value.where()));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return value.typing() != nullptr; })) << "the double-click opened no typing";
        auto* typing = value.typing();
        EXPECT_TRUE (typing->hasKeyboardFocus (false));
        EXPECT_EQ (typing->getHighlightedRegion(), juce::Range<int> (0, typing->getTotalNumChars()))
            << "of \"" << typing->getText() << "\" only \"" << typing->getHighlightedText() << "\" is selected";
        input.type (text);
        input.key (juce::KeyPress::returnKey);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return value.typing() == nullptr; })) << "Return left the typing open";
    }

    static bool isEnvelopeTime (const juce::String& id)
    {
        return id.endsWith ("Attack") || id.endsWith ("Decay") || id.endsWith ("Release");
    }
};

// A click types 1.5s into the amp attack; a double-click on the 1.5 s it then shows and 300ms
// typed over it make 300 ms; 20 typed over the 300ms it then shows is 20 ms, in the unit shown.
TEST_F (TypedValues, AClickTypesAnAttackAndADoubleClickOnItsTextTypesOverAllOfIt)
{
    auto attack = fieldText ("ampAttack");
    ASSERT_NE (attack.control, nullptr);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return attack.where() != juce::Point<int>(); }));
    input.click (DisplayServerInput::onScreen (*attack.control, attack.where()));
    ASSERT_NE (attack.typing(), nullptr) << "a click on an envelope value opens typing";
    input.type ("1.5s");
    input.key (juce::KeyPress::returnKey);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return attack.typing() == nullptr; }));
    EXPECT_NEAR (plain ("ampAttack"), 1.5f, 1.0e-4f);

    // Long enough after the click that the double-click is not counted as a triple-click with it:
    // a pause of the gesture, not a wait before a check.
    pumpMessagesFor (2 * juce::MouseEvent::getDoubleClickTimeout() + 50);
    typeOver (attack, "300ms");
    EXPECT_NEAR (plain ("ampAttack"), 0.3f, 1.0e-4f);

    pumpMessagesFor (2 * juce::MouseEvent::getDoubleClickTimeout() + 50);
    typeOver (attack, "20");
    EXPECT_NEAR (plain ("ampAttack"), 0.02f, 1.0e-5f);
}

// Every envelope time field (the attack, decay and release of the four envelopes) reads 300ms as
// 300 ms, typed over its whole value. The second oscillator's DCW envelope shows once its chip
// is clicked.
TEST_F (TypedValues, EachEnvelopeTimeTakes300msTypedOverItsValue)
{
    std::vector<juce::String> done;
    for (const bool secondDcw : { false, true })
    {
        if (secondDcw)
        {
            auto* oscB = quarlow::test::findButton (*editor, "OSC B");
            ASSERT_NE (oscB, nullptr);
            input.click (*oscB);
            DisplayServerInput::settle();
        }
        std::vector<juce::String> ids;
        for (auto& entry : editor->getControlRegistry().scrubFields)
            if (auto* field = dynamic_cast<ScrubField*> (entry.component.getComponent());
                field != nullptr && field->getKind() == 5 && field->isShowing() && isEnvelopeTime (entry.parameterId)
                && std::find (done.begin(), done.end(), entry.parameterId) == done.end())
                ids.push_back (entry.parameterId);
        for (const auto& id : ids)
        {
            SCOPED_TRACE (id);
            setPlain (id, 1.25f); // shown with a decimal point, where a word ends
            typeOver (fieldText (id), "300ms");
            EXPECT_NEAR (plain (id), 0.3f, 1.0e-4f);
            done.push_back (id);
        }
    }
    EXPECT_EQ (done.size(), 12u) << "attack, decay and release of the amp, filter and two DCW envelopes";
}

// Each other kind of value text: knobs, the fields of a card, the header's and the Perform page's
// chips, each read with the unit it is typed in.
TEST_F (TypedValues, EveryKindOfValueTextTypesOverTheWholeValueInItsUnit)
{
    setPlain ("lfo1Sync", 0.0f);     // free rate in hertz, and the header's tempo editable
    setPlain ("delayEnable", 1.0f);  // the delay's knobs take typing
    using quarlow::ui::MainPage;
    struct Case
    {
        const char* name;
        MainPage page;
        std::function<ValueText()> find;
        const char* typed;
        const char* id;
        float expected, tolerance;
    };
    const auto glideChip = [this]
    {
        auto controls = quarlow::test::findAll<quarlow::ui::widgets::PerformControls> (*editor);
        return controls.empty() ? ValueText {} : chipText (controls.front()->getGlideChip());
    };
    const Case cases[] = {
        { "cutoff knob", quarlow::ui::pageSound, [this] { return knobText ("filterCutoff"); }, "2.5k", "filterCutoff", 2500.0f, 1.0f },
        { "drive knob", quarlow::ui::pageSound, [this] { return knobText ("drive"); }, "6dB", "drive", 6.0f, 1.0e-3f },
        { "delay time knob", quarlow::ui::pageEffects, [this] { return knobText ("delayTimeMs"); }, "300ms", "delayTimeMs", 300.0f, 0.05f },
        { "delay time knob in seconds", quarlow::ui::pageEffects, [this] { return knobText ("delayTimeMs"); }, "0.5s", "delayTimeMs", 500.0f, 0.05f },
        { "LFO rate field", quarlow::ui::pageSound, [this] { return fieldText ("lfo1Rate"); }, "4.5", "lfo1Rate", 4.5f, 1.0e-3f },
        { "filter envelope amount field", quarlow::ui::pageSound, [this] { return fieldText ("filterEnvAmount"); }, "-12", "filterEnvAmount", -12.0f, 1.0e-3f },
        { "master chip", quarlow::ui::pageSound, [this] { return chipText (editor->getHeader().getMasterChip()); }, "-6dB", "outputGain", -6.0f, 1.0e-3f },
        { "tempo chip", quarlow::ui::pageSound, [this] { return chipText (editor->getHeader().getBpmChip()); }, "140", "lfoSyncBpm", 140.0f, 1.0e-3f },
        { "glide chip", quarlow::ui::pagePerform, glideChip, "300ms", "glideTime", 0.3f, 1.0e-4f },
        { "glide chip, a bare number over the 300 ms it shows", quarlow::ui::pagePerform, glideChip, "80", "glideTime", 0.08f, 1.0e-5f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        editor->showPage (c.page);
        DisplayServerInput::settle();
        typeOver (c.find(), c.typed);
        EXPECT_NEAR (plain (c.id), c.expected, c.tolerance);
    }
}

// "OFF" typed over a level that shows "OFF" at its bottom (the sub's LEVEL, the oscillators'
// LVL, the header's master) sets its bottom, in any case and with blanks around it; over the
// noise LEVEL, which shows decibels down to its bottom, it is no value and the level stays.
TEST_F (TypedValues, OffTypedOverALevelThatShowsOffSetsItsBottom)
{
    struct Case
    {
        const char* name;
        std::function<ValueText()> find;
        const char* typed;
        const char* id;
        float start, expected;
    };
    const Case cases[] = {
        { "sub level", [this] { return knobText ("subLevel"); }, "OFF", "subLevel", -12.0f, -120.0f },
        { "sub level, shown OFF already", [this] { return knobText ("subLevel"); }, " off ", "subLevel", -100.0f, -120.0f },
        { "osc 1 level", [this] { return knobText ("osc1Level"); }, "Off", "osc1Level", -6.0f, -90.0f },
        { "osc 2 level", [this] { return knobText ("osc2Level"); }, "off", "osc2Level", 0.0f, -90.0f },
        { "master chip", [this] { return chipText (editor->getHeader().getMasterChip()); }, "OFF", "outputGain", -6.0f, -60.0f },
        { "noise level", [this] { return knobText ("noiseLevel"); }, "OFF", "noiseLevel", -20.0f, -20.0f },
    };
    editor->showPage (quarlow::ui::pageSound);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPlain (c.id, c.start);
        pumpMessagesFor (2 * juce::MouseEvent::getDoubleClickTimeout() + 50); // no triple-click with the last case's
        typeOver (c.find(), c.typed);
        EXPECT_NEAR (plain (c.id), c.expected, 1.0e-3f);
    }
}
} // namespace
