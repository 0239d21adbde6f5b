// The Perform page's value chips clicked, double-clicked and dragged in an open editor: a click
// never moves a value, a double-click types over the value shown, a drag steps from where it was.
// Skipped without $DISPLAY.
#include "EditorOnDesktop.h"
#include "ui/ComponentSearch.h"
#include "ui/views/PerformControls.h"

namespace
{
using quarlow::ui::widgets::PerformControls;

// Opens the Perform page in the editor by its footer tab and finds the controls there. The tests
// then work the chips through the simulated user and read the results from the processor's
// parameters.
class PerformChipsOnScreen : public quarlow::test::EditorOnDesktop
{
protected:
    void SetUp() override
    {
        EditorOnDesktop::SetUp();
        // A skip or fatal failure in the base set-up returns from that function alone, so it is
        // checked here before the editor is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        user.click (editor->getFooter().tabForPage (quarlow::ui::pagePerform));
        auto found = quarlow::test::findAll<PerformControls> (*page (quarlow::ui::pagePerform));
        ASSERT_EQ (found.size(), 1u);
        controls = found.front();
        ASSERT_TRUE (controls->getOctaveChip().isShowing());
    }

    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // Sets a plain value as the host would, then lets the interface settle so that the chip shows
    // it before the test reads its text or clicks it.
    void set (const char* id, float plain)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
        user.settle();
    }

    PerformControls* controls = nullptr;
};

TEST_F (PerformChipsOnScreen, AClickKeepsTheValueAndADoubleClickTypesOverTheValueShown)
{
    struct Case
    {
        const char* id;
        float plain; // not the chip's middle value: a press that took the value under the pointer would show
        // A pointer to the getter, so that the table can name a chip before the controls exist;
        // the loop calls it on the fixture's controls.
        tessik::widgets::InlineChipSlider& (PerformControls::*chip)();
    };
    const Case cases[] = { { "octave", 3.0f, &PerformControls::getOctaveChip }, // +1
                           { "octave", 0.0f, &PerformControls::getOctaveChip }, // -2
                           { "glideTime", 0.25f, &PerformControls::getGlideChip } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.id) + " " + juce::String (c.plain));
        auto& chip = (controls->*c.chip)();
        set (c.id, c.plain);
        const auto shown = chip.paintSpec().valueText;

        // The chip is dragged vertically, so a press that took its value from the pointer would
        // give different values at these three heights.
        for (auto where : { 0.25f, 0.5f, 0.75f })
        {
            user.click (chip, { (float) chip.getWidth() * 0.5f, (float) chip.getHeight() * where });
            EXPECT_FLOAT_EQ (value (c.id), c.plain) << "a click at " << where;
        }

        user.doubleClick (chip);
        EXPECT_FLOAT_EQ (value (c.id), c.plain);
        auto* typing = chip.getInlineEditor();
        ASSERT_NE (typing, nullptr);
        // The editor must open with the text the chip showed, such as +1, and not the parameter's
        // plain value 3.
        EXPECT_EQ (typing->getText(), shown);
        user.key (juce::KeyPress::escapeKey);
        EXPECT_EQ (chip.getInlineEditor(), nullptr);
        EXPECT_FLOAT_EQ (value (c.id), c.plain);
    }
}

TEST_F (PerformChipsOnScreen, TheOctaveStepsFromItsOwnValueAsItIsDraggedAndTakesATypedValue)
{
    auto& chip = controls->getOctaveChip();
    set ("octave", 1.0f); // -1
    const auto centre = chip.getLocalBounds().toFloat().getCentre();
    // 26 pixels are two whole steps of 12 with 2 to spare, so the plain value goes from 1 to 3. A
    // drag that started from the pointer's position would land elsewhere.
    user.drag (chip, centre, centre - juce::Point<float> (0.0f, 26.0f)); // two steps of 12 px up
    EXPECT_FLOAT_EQ (value ("octave"), 3.0f);
    // 200 pixels down would be 16 steps, far more than the 3 left, so the value must stop at 0.
    user.drag (chip, centre, centre + juce::Point<float> (0.0f, 200.0f));
    EXPECT_FLOAT_EQ (value ("octave"), 0.0f) << "down to the end, not beyond";

    user.doubleClick (chip);
    ASSERT_NE (chip.getInlineEditor(), nullptr);
    EXPECT_EQ (chip.getInlineEditor()->getText(), "-2");
    // Selects the whole text, so that what is typed replaces the -2 rather than joining it. The
    // chip shows the plain value less 2, so +1 is stored as 3.
    user.key (juce::KeyPress ('a', juce::ModifierKeys::ctrlModifier, 'a'));
    user.type ("+1");
    user.key (juce::KeyPress::returnKey);
    EXPECT_FLOAT_EQ (value ("octave"), 3.0f);
}
} // namespace
