// The mouse wheel over the settings panel, turned through the display server: it scrolls the
// panel and never moves the brightness or contrast chip that scrolls under the pointer, or the
// one the pointer rests on; with Ctrl held the chip under the pointer takes it. Skipped without a
// display.
#include "ui/display/EditorUnderInput.h"
#include "ui/widgets/SettingsPanel.h"

namespace
{
using quarlow::test::DisplayServerInput;

class SettingsWheel : public quarlow::test::EditorUnderInput
{
protected:
    void SetUp() override
    {
        EditorUnderInput::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        editor->showOverlay (quarlow::ui::Editor::overlaySettings);
        panel().onBrightnessChanged (-0.08f);
        panel().onContrastChanged (1.1f);
        DisplayServerInput::settle();
    }

    quarlow::ui::widgets::SettingsPanel& panel() { return editor->getSettingsPanel(); }
    juce::Viewport& viewport() { return panel().getViewport(); }
    tessik::widgets::InlineChipSlider& brightness() { return panel().getBody().brightness; }

    void expectSettingsKept()
    {
        EXPECT_NEAR (editor->getAppearance().brightness, -0.08f, 1.0e-6f);
        EXPECT_NEAR (editor->getAppearance().contrast, 1.1f, 1.0e-6f);
        EXPECT_NEAR (brightness().getValue(), -0.08, 1.0e-6);
        EXPECT_NEAR (panel().getBody().contrast.getValue(), 1.1, 1.0e-6);
    }
};

// The reported case: from above the chip, the wheel scrolls the panel until the chip has passed
// under the pointer, and back.
TEST_F (SettingsWheel, TheWheelScrollsThePanelPastTheChipsAndChangesNoSetting)
{
    viewport().setViewPosition (0, 0);
    DisplayServerInput::settle();
    const auto chipOnScreen = [this] { return brightness().localAreaToGlobal (brightness().getLocalBounds()); };
    const auto viewOnScreen = viewport().localAreaToGlobal (viewport().getLocalBounds());
    // In the panel above the chip, at the chip's middle.
    const juce::Point<int> pointer (chipOnScreen().getCentreX(), juce::jmax (viewOnScreen.getY() + 8, chipOnScreen().getY() - 160));
    ASSERT_TRUE (viewOnScreen.contains (pointer));
    input.moveTo (pointer);

    bool passedUnder = false;
    for (int notch = 0; notch < 40 && chipOnScreen().getBottom() > pointer.y; ++notch)
    {
        input.wheel (1);
        passedUnder = passedUnder || chipOnScreen().contains (pointer);
    }
    EXPECT_LT (chipOnScreen().getBottom(), pointer.y) << "the panel did not scroll the chip past the pointer";
    EXPECT_TRUE (passedUnder) << "the chip never lay under the pointer: the case is not made";
    expectSettingsKept();

    for (int notch = 0; notch < 40 && viewport().getViewPositionY() > 0; ++notch)
        input.wheel (-1);
    EXPECT_EQ (viewport().getViewPositionY(), 0);
    expectSettingsKept();
}

TEST_F (SettingsWheel, APlainWheelOnAChipScrollsAndACtrlWheelMovesIt)
{
    viewport().setViewPosition (0, brightness().getY() - 80);
    DisplayServerInput::settle();
    input.moveTo (DisplayServerInput::centreOf (brightness()));
    const int before = viewport().getViewPositionY();
    input.wheel (1);
    EXPECT_GT (viewport().getViewPositionY(), before) << "the wheel on a chip did not scroll the panel";
    expectSettingsKept();

    // Held with Ctrl, the wheel is the chip's, and the panel stays.
    viewport().setViewPosition (0, brightness().getY() - 80);
    DisplayServerInput::settle();
    input.moveTo (DisplayServerInput::centreOf (brightness()));
    const int at = viewport().getViewPositionY();
    input.wheel (-2, juce::ModifierKeys::ctrlModifier);
    EXPECT_EQ (viewport().getViewPositionY(), at);
    EXPECT_GT (editor->getAppearance().brightness, -0.08f + 1.0e-4f) << "a Ctrl-wheel away from the user raises the brightness";
}
} // namespace
