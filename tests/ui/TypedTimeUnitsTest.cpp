// Typed and pasted times on value controls bound to parameters held in milliseconds or in seconds:
// a text means what the parameter's own text-to-value makes of it, and committing the shown text
// unchanged keeps the value. A number typed without a unit means the unit the control showed.
#include "ValueControlTestSupport.h"
#include "tessik/widgets/InlineChipSlider.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/KnobContextMenu.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/views/PerformValueText.h"
#include "ui/widgets/CardKnobs.h"
#include "ui/widgets/EffectValueFormats.h"
#include "ui/widgets/EnvelopeCard.h"
#include "ui/widgets/SoundValueFormats.h"
#include "ui/widgets/VoiceFilterPanel.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::ControlsProcessor;
using quarlow::test::Pointer;
using TestKnob = quarlow::test::MenuProbe<Knob>;
using TestField = quarlow::test::MenuProbe<ScrubField>;

enum class Control
{
    knob,
    scrubField,
    chip
};

enum class Entry
{
    typed,     // the text typed over the shown one, then Return
    unchanged, // Return on the shown text, which must be the row's text
    pasted     // "Paste value" from the context menu with the text on the clipboard
};

struct Row
{
    Control control;
    const char* parameterId;
    Entry entry;
    const char* text;
    double start;   // plain value before the entry
    float expected; // plain value after it
    juce::String (*shows) (double) = nullptr; // the control's own text; none: the parameter's
};

// Texts rounder than the parameters' own, as the cards show times.
juce::String wholeMilliseconds (double ms) { return juce::String (juce::roundToInt (ms)) + " ms"; }
juce::String secondsAsWholeMilliseconds (double s) { return wholeMilliseconds (s * 1000.0); }

const char* nameOf (Control c)
{
    switch (c)
    {
        case Control::knob: return "knob";
        case Control::scrubField: return "scrub field";
        case Control::chip: return "chip";
    }
    return "";
}

// The inline editor of each control, opened as a person opens it.
juce::TextEditor* openEditor (Knob& knob, Pointer& pointer)
{
    quarlow::test::paintComponent (knob);
    pointer.doubleClick (knob.getValueTextBounds().getCentre().toFloat());
    return knob.getInlineEditor();
}

juce::TextEditor* openEditor (ScrubField& field, Pointer& pointer)
{
    quarlow::test::paintComponent (field);
    pointer.doubleClick (field.getValueTextBounds().getCentre().toFloat());
    return field.getInlineEditor();
}

juce::TextEditor* openEditor (InlineChipSlider& chip, Pointer& pointer)
{
    pointer.doubleClick ({ 20, 12 });
    return chip.getInlineEditor();
}

template <typename Probe>
void paste (Probe& control, const juce::String& text)
{
    control.clipboard = text;
    control.handleContextMenuResult (knob_menu::ids::paste);
}

void paste (InlineChipSlider&, const juce::String&)
{
    FAIL() << "the chip has no context menu";
}

// Plays one row on a fresh control that shows its parameter's own text, and answers the
// parameter's plain value afterwards.
template <typename Control>
float plainAfter (std::unique_ptr<Control> madeControl, const Row& row)
{
    ControlsProcessor processor;
    // Taken over here so that it goes before the processor it is attached to: the argument itself
    // is destroyed by the caller, after this function's locals.
    const auto control = std::move (madeControl);
    auto& parameter = processor.param (row.parameterId);
    control->attachToParameter (processor.tree, row.parameterId);
    if (row.shows != nullptr)
        control->setValueFormatter (row.shows);
    else
        control->setValueFormatter ([&parameter] (double v) { return parameter.getText (parameter.convertTo0to1 (static_cast<float> (v)), 0); });
    control->setValue (row.start, juce::sendNotificationSync);
    Pointer pointer (*control);

    if (row.entry == Entry::pasted)
    {
        paste (*control, row.text);
        return processor.plain (row.parameterId);
    }

    auto* editor = openEditor (*control, pointer);
    if (editor == nullptr)
    {
        ADD_FAILURE() << "no editor opened";
        return processor.plain (row.parameterId);
    }
    if (row.entry == Entry::typed)
        editor->setText (row.text, false);
    else
        EXPECT_EQ (editor->getText(), row.text) << "the text shown before the commit";
    quarlow::test::pressKey (*editor, juce::KeyPress::returnKey);
    quarlow::test::deliverEditorMessages();
    return processor.plain (row.parameterId);
}

float plainAfter (const Row& row)
{
    switch (row.control)
    {
        case Control::knob: return plainAfter (std::make_unique<TestKnob> (1, false, false), row);
        case Control::scrubField: return plainAfter (std::make_unique<TestField> (1, false), row);
        case Control::chip:
        {
            auto chip = std::make_unique<InlineChipSlider> ("Time");
            chip->setSize (120, 24);
            return plainAfter (std::move (chip), row);
        }
    }
    return 0.0f;
}

// What the rows of the tables below are made of: the control, the entry, and the texts the
// editor's controls show.
namespace typedRowParts
{
namespace w = quarlow::ui::widgets;
constexpr auto knob = Control::knob;
constexpr auto field = Control::scrubField;
constexpr auto chip = Control::chip;
constexpr auto typed = Entry::typed;
constexpr auto unchanged = Entry::unchanged;
constexpr auto pasted = Entry::pasted;
const auto envelope = w::envelopeTimeText;                    // "300ms", "1.5s"
const auto glide = w::glideTimeText;                          // "100 ms", "1.50 s"
const auto effect = w::effect_formats::millisecondsOrSeconds; // "80 ms", "0.20 s"
const auto cutoff = w::cutoffText;                            // "500 Hz", "1.2 kHz"
const auto percent = w::formatPercent;                        // "70%"
const auto decibels = w::decibelText;                         // "-6.0 dB"
} // namespace typedRowParts

// Plays each row and expects the plain value it leaves, within a relative tolerance.
template <size_t n>
void expectEach (const Row (&rows)[n])
{
    for (const auto& row : rows)
    {
        const auto tolerance = std::abs (row.expected) * 1.0e-4f + 1.0e-5f;
        EXPECT_NEAR (plainAfter (row), row.expected, tolerance)
            << nameOf (row.control) << " on " << row.parameterId << ", '" << row.text << "' over '"
            << (row.shows != nullptr ? row.shows (row.start) : juce::String ("its parameter's text")) << "' from " << row.start;
    }
}

TEST (TypedTimeUnits, TimesAreReadInTheUnitTheBoundParameterHoldsThemIn)
{
    using namespace typedRowParts;

    const Row rows[] = {
        { knob, "delayTimeMs", typed, "250 ms", 730.0, 250.0f },
        { knob, "delayTimeMs", typed, "0.5 s", 730.0, 500.0f },
        { knob, "delayTimeMs", typed, "250", 730.0, 250.0f },
        { knob, "delayTimeMs", unchanged, "730 ms", 730.0, 730.0f },
        { knob, "reverbPredelayMs", typed, "0.1 s", 10.0, 100.0f },
        { knob, "limiterReleaseMs", unchanged, "80 ms", 80.0, 80.0f }, // its name says "release", its id "Ms"
        { knob, "ampAttack", typed, "250ms", 1.0, 0.25f },
        { knob, "ampAttack", unchanged, "250 ms", 0.25, 0.25f },
        { knob, "delayTimeMs", pasted, "250 ms", 730.0, 250.0f },

        { field, "delayTimeMs", typed, "250 ms", 730.0, 250.0f },
        { field, "delayTimeMs", typed, "0.5 s", 730.0, 500.0f },
        { field, "delayTimeMs", unchanged, "730 ms", 730.0, 730.0f },
        { field, "reverbPredelayMs", unchanged, "10 ms", 10.0, 10.0f },
        { field, "ampAttack", typed, "250ms", 1.0, 0.25f },
        { field, "delayTimeMs", pasted, "250 ms", 730.0, 250.0f },
        { field, "delayTimeMs", pasted, "0.5 s", 730.0, 500.0f },
        { field, "delayTimeMs", pasted, "730", 250.0, 730.0f }, // what "Copy value" puts on the clipboard
        { field, "ampAttack", pasted, "250ms", 1.0, 0.25f },

        { chip, "delayTimeMs", typed, "250 ms", 730.0, 250.0f },
        { chip, "delayTimeMs", typed, "0.5 s", 730.0, 500.0f },
        { chip, "delayTimeMs", unchanged, "730 ms", 730.0, 730.0f },
        { chip, "limiterReleaseMs", typed, "0.2 s", 80.0, 200.0f },
        { chip, "ampAttack", typed, "250ms", 1.0, 0.25f },
        { chip, "ampAttack", unchanged, "250 ms", 0.25, 0.25f },

        // A value between two shown steps keeps itself: the text left as it was names the value the
        // control already has, not the rounder one the text reads as.
        { knob, "delayTimeMs", unchanged, "733 ms", 732.6, 732.6f, wholeMilliseconds },
        { knob, "ampAttack", unchanged, "250 ms", 0.2504, 0.2504f, secondsAsWholeMilliseconds },
        { field, "delayTimeMs", unchanged, "733 ms", 732.6, 732.6f, wholeMilliseconds },
        { field, "ampAttack", unchanged, "250 ms", 0.2504, 0.2504f, secondsAsWholeMilliseconds },
        { chip, "delayTimeMs", unchanged, "733 ms", 732.6, 732.6f, wholeMilliseconds },
        { chip, "ampAttack", unchanged, "250 ms", 0.2504, 0.2504f, secondsAsWholeMilliseconds },
    };

    expectEach (rows);
}

// The controls as the editor makes them, with the texts they show: a bare number is read in the
// shown unit ("20" over "300ms" is 20 ms, never 20 s), a comma stands for the decimal point, and
// a text with a unit of its own still means that unit.
TEST (TypedTimeUnits, ABareNumberMeansTheUnitTheControlShows)
{
    using namespace typedRowParts;

    const Row rows[] = {
        // Bare numbers, in the unit shown.
        { field, "ampAttack", typed, "20", 0.3, 0.02f, envelope },
        { field, "ampAttack", typed, "0.4", 1.5, 0.4f, envelope },
        { field, "osc1DcwRelease", typed, "2", 0.3, 0.002f, envelope },
        { chip, "glideTime", typed, "80", 0.1, 0.08f, glide },
        { chip, "glideTime", typed, "0.5", 1.5, 0.5f, glide },
        { knob, "delayTimeMs", typed, "0.4", 1500.0, 400.0f, effect },
        { knob, "delayTimeMs", typed, "20", 80.0, 20.0f, effect },
        { knob, "delayTimeMs", typed, "1", 250.0, 1000.0f, effect }, // "0.25 s": past 100 ms the knob shows seconds
        { knob, "limiterReleaseMs", typed, "0.3", 200.0, 300.0f, effect },
        { knob, "filterCutoff", typed, "3", 2500.0, 3000.0f, cutoff },
        { knob, "filterCutoff", typed, "700", 500.0, 700.0f, cutoff },
        { field, "ampSustain", typed, "50", 0.7, 0.5f, percent },
        { field, "ampSustain", typed, "0.5", 0.7, 0.005f, percent },
        { field, "ampSustain", typed, "-5", 0.7, 0.0f, percent },

        // Over a scaled unit (kHz, s) a bare number inside the range there, an edge included,
        // keeps the shown unit; see the next test for numbers past an end.
        { knob, "filterCutoff", typed, "2", 1200.0, 2000.0f, cutoff },
        { knob, "filterCutoff", typed, "20", 1200.0, 20000.0f, cutoff },
        { field, "ampAttack", typed, "0.4", 1.5, 0.4f, envelope },
        { field, "ampAttack", typed, "8", 1.5, 8.0f, envelope },
        { chip, "glideTime", typed, "2", 1.5, 2.0f, glide },
        { knob, "delayTimeMs", typed, "1.5", 250.0, 1500.0f, effect },

        // A decimal comma, with and without a unit.
        { knob, "limiterReleaseMs", typed, "0,3s", 200.0, 300.0f, effect },
        { knob, "limiterReleaseMs", typed, "0,3", 200.0, 300.0f, effect },
        { field, "ampAttack", typed, "2,5", 1.5, 2.5f, envelope },
        { knob, "filterCutoff", typed, "1,5", 2500.0, 1500.0f, cutoff },
        { field, "ampSustain", typed, "12,5", 0.7, 0.125f, percent },

        // A unit typed wins over the shown one.
        { field, "ampAttack", typed, "300ms", 1.5, 0.3f, envelope },
        { field, "ampAttack", typed, "1.5s", 0.3, 1.5f, envelope },
        { field, "osc1DcwRelease", typed, "300 ms", 2.0, 0.3f, envelope },
        { chip, "glideTime", typed, "300 ms", 1.5, 0.3f, glide },
        { chip, "glideTime", typed, "1.5s", 0.1, 1.5f, glide },
        { knob, "delayTimeMs", typed, "1.5s", 250.0, 1500.0f, effect },
        { knob, "limiterReleaseMs", typed, "30 ms", 200.0, 30.0f, effect },
        { knob, "filterCutoff", typed, "2.5k", 500.0, 2500.0f, cutoff },
        { knob, "filterCutoff", typed, "800 Hz", 2500.0, 800.0f, cutoff },
        { field, "ampSustain", typed, "25%", 0.7, 0.25f, percent },
    };

    expectEach (rows);
}

// A bare number past an end of the range, in the unit the control shows, is held at that end,
// however far past it in a plain unit; over a scaled unit (kHz, s) a number ten or more times the
// top was meant in the base unit (Hz, ms). Below the bottom it is held there, never read in a
// larger unit.
TEST (TypedTimeUnits, ANumberPastAnEndIsHeldThereUnlessTenTimesAScaledTop)
{
    using namespace typedRowParts;

    const Row rows[] = {
        // Cutoff, 20 Hz to 20 kHz, over "1.2 kHz" and over "500 Hz".
        { knob, "filterCutoff", typed, "20.1", 1200.0, 20000.0f, cutoff },
        { knob, "filterCutoff", typed, "25", 1200.0, 20000.0f, cutoff },
        { knob, "filterCutoff", typed, "199", 1200.0, 20000.0f, cutoff },
        { knob, "filterCutoff", typed, "200", 1200.0, 200.0f, cutoff },
        { knob, "filterCutoff", typed, "800", 1200.0, 800.0f, cutoff },
        { knob, "filterCutoff", typed, "90000", 1200.0, 20000.0f, cutoff },
        { knob, "filterCutoff", typed, "0.01", 1200.0, 20.0f, cutoff },
        { knob, "filterCutoff", typed, "-3", 1200.0, 20.0f, cutoff },
        { knob, "filterCutoff", typed, "25000", 500.0, 20000.0f, cutoff },
        { knob, "filterCutoff", typed, "5", 500.0, 20.0f, cutoff },

        // Envelope times, 1 ms to 8 s, over "1.5s" and over "300ms".
        { field, "osc1DcwDecay", typed, "10", 1.5, 8.0f, envelope },
        { field, "osc1DcwDecay", typed, "79", 1.5, 8.0f, envelope },
        { field, "osc1DcwDecay", typed, "80", 1.5, 0.08f, envelope },
        { field, "ampAttack", typed, "500", 1.5, 0.5f, envelope },
        { field, "ampAttack", typed, "0.0004", 1.5, 0.001f, envelope },
        { field, "ampAttack", typed, "-1", 1.5, 0.001f, envelope },
        { field, "ampAttack", typed, "9000", 0.3, 8.0f, envelope },
        { field, "ampAttack", typed, "0.5", 0.3, 0.001f, envelope },

        // Glide, 0 to 2 s: "10" over "1.50 s" is the top.
        { chip, "glideTime", typed, "10", 1.5, 2.0f, glide },
        { chip, "glideTime", typed, "500", 1.5, 0.5f, glide },
        { chip, "glideTime", typed, "5000", 0.1, 2.0f, glide },

        // Delay time, held in milliseconds, 1 ms to 1.5 s, shown in seconds from a quarter second on.
        { knob, "delayTimeMs", typed, "2", 250.0, 1500.0f, effect },
        { knob, "delayTimeMs", typed, "800", 250.0, 800.0f, effect },
        { knob, "delayTimeMs", typed, "9000", 80.0, 1500.0f, effect },

        // Percent and decibels: no smaller unit, held at the nearer end.
        { field, "ampSustain", typed, "150", 0.7, 1.0f, percent },
        { field, "ampSustain", typed, "4000", 0.7, 1.0f, percent },
        { field, "ampSustain", typed, "-5", 0.7, 0.0f, percent },
        { knob, "outputGain", typed, "12", -6.0, 6.0f, decibels },
        { knob, "outputGain", typed, "600", -6.0, 6.0f, decibels },
        { knob, "outputGain", typed, "-100", -6.0, -60.0f, decibels },
    };

    expectEach (rows);
}

// A text parser the owner installs still replaces the value parser on a bound millisecond control.
TEST (TypedTimeUnits, AnInstalledTextParserStillDecides)
{
    ControlsProcessor processor;
    TestField field (1, false);
    field.attachToParameter (processor.tree, "delayTimeMs");
    field.setTextParser ([] (const juce::String&) -> std::optional<double> { return 42.0; });
    paste (field, "250 ms");
    EXPECT_NEAR (processor.plain ("delayTimeMs"), 42.0f, 0.01f);
}
} // namespace
