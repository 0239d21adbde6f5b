/*
 * Checks the button family, the combo box, the section header and the text editor style by
 * comparing computed colours, painted pixels, layout rectangles and parameter values with fixed
 * expectations. Painting goes through an off-screen image: a button's paintButton is called
 * directly, and either the image is searched for a colour or a recording icon painter notes the
 * area and colour it was given. Clicks are posted as messages, so tests that click must pump the
 * loop before they look at the result. Parameter bindings act at once on the message thread and
 * are checked without pumping.
 */
#include "UiTestSupport.h"
#include "tessik/widgets/ButtonTextColour.h"
#include "tessik/widgets/ChipButton.h"
#include "tessik/widgets/ComboBox.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/IconButton.h"
#include "tessik/widgets/InlineChipToggle.h"
#include "tessik/widgets/SectionHeader.h"
#include "tessik/widgets/Tab.h"
#include "tessik/widgets/TextEditorStyle.h"
#include "tessik/widgets/Toggle.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace
{
using quarlow::test::pumpMessagesUntil;

// A key press as the focused component receives it.
bool pressReturn (juce::Component& component)
{
    return component.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
}
using namespace tessik::widgets;

// Spelled out as numbers instead of being read from the theme, so a changed theme colour makes
// these tests fail instead of moving the expectation along with it.
const juce::Colour textPrimary (247, 245, 221);
const juce::Colour textMuted (187, 215, 219);
const juce::Colour textDisabled (168, 187, 193);
const juce::Colour semanticError (255, 94, 107);

// One button state and variant with the text colour expected for it.
struct TextColourRow
{
    bool enabled, pressed, selected;
    int variant;
    juce::Colour expected;
};

TEST (Buttons, SharedTextColour)
{
    // Only variant 2 is red, and only while enabled and neither pressed nor selected. Disabled
    // wins over everything: the last row is pressed and selected and still gets the disabled
    // colour.
    const TextColourRow rows[] = {
        { false, false, false, 2, textDisabled }, // disabled destructive chip: not red
        { true, false, false, 2, semanticError }, { true, true, false, 2, textPrimary },  { true, false, true, 2, textPrimary },
        { true, false, false, 0, textPrimary },   { true, false, false, 1, textPrimary }, { false, true, true, 0, textDisabled },
    };
    for (const auto& row : rows)
    {
        tessik::theme::SurfaceState state;
        state.enabled = row.enabled;
        state.pressed = row.pressed;
        state.selected = row.selected;
        EXPECT_EQ (buttonTextColour (state, row.variant), row.expected)
            << row.enabled << row.pressed << row.selected << " variant " << row.variant;
    }
}

TEST (Buttons, TabTextTurnsRedOnlyWhileAnAlertTabIsHoveredOrPressed)
{
    struct Row
    {
        bool enabled, hovered, pressed, on;
        int variant;
        juce::Colour expected;
    };
    // For variant 1, hover or press gives red even when the tab is on, as in the third row. On
    // without either gives the primary colour, and disabled wins over all of them. Variant 0
    // ignores hover.
    const Row rows[] = {
        { true, false, false, false, 1, textMuted },      { true, true, false, false, 1, semanticError },
        { true, false, true, true, 1, semanticError },    { true, false, false, true, 1, textPrimary },
        { true, true, false, false, 0, textMuted },       { true, false, false, true, 0, textPrimary },
        { false, true, true, true, 1, textDisabled },
    };
    for (const auto& row : rows)
        EXPECT_EQ (Tab::textColour (row.enabled, row.hovered, row.pressed, row.on, row.variant), row.expected);

    // The alert tab's surface is the destructive one in every state; its text shows in the paint.
    Tab tab ("Reset");
    // The two flags passed to paintButton are hovered and pressed. Only the hovered paint may
    // contain the red, which ties the table above to what is really drawn.
    tab.setVariant (1);
    EXPECT_TRUE (quarlow::test::containsColour (quarlow::test::paintImage (96, 44, [&] (juce::Graphics& g) { tab.paintButton (g, true, false); }),
                                                semanticError, 8));
    EXPECT_FALSE (quarlow::test::containsColour (quarlow::test::paintImage (96, 44, [&] (juce::Graphics& g) { tab.paintButton (g, false, false); }),
                                                 semanticError, 8));
}

TEST (Buttons, TabsToggleAndRadioGroupsKeepOneOn)
{
    // JUCE applies a radio group among the children of one parent, so the three tabs need a common
    // one.
    juce::Component group;
    group.setBounds (0, 0, 300, 44);
    Tab small ("Small"), medium ("Medium"), large ("Large");
    for (auto* tab : { &small, &medium, &large })
    {
        tab->setRadioGroupId (7);
        group.addAndMakeVisible (tab);
    }
    // No size was set on the tabs, so this is the size they give themselves.
    EXPECT_EQ (small.getWidth(), 96);
    EXPECT_EQ (small.getHeight(), 44);

    // triggerClick only posts the click, so the toggle state changes once the loop has run.
    medium.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return medium.getToggleState(); }));
    large.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return large.getToggleState(); }));
    EXPECT_FALSE (medium.getToggleState());
    EXPECT_FALSE (small.getToggleState());

    // Without a radio group id a second click turns the tab off again; in a group it would stay
    // on.
    Tab alone ("Tooltips");
    alone.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return alone.getToggleState(); }));
    alone.triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! alone.getToggleState(); }));
}

TEST (Buttons, ReturnKeyActivatesEnabledButtons)
{
    CommandButton save ("Save", 0);
    int clicks = 0;
    save.onClick = [&clicks] { ++clicks; };
    EXPECT_TRUE (pressReturn (save));
    // Waits for exactly one click, since the key press is allowed to deliver it through the
    // message loop.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return clicks == 1; }));

    save.setEnabled (false);
    // A disabled button must leave the key unused, so that it can travel on to the parent.
    EXPECT_FALSE (pressReturn (save));

    Tab tab ("Dark");
    EXPECT_TRUE (pressReturn (tab));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return tab.getToggleState(); }));

    ChipButton chip ("SPLIT", 0);
    EXPECT_TRUE (chip.getWantsKeyboardFocus());
    // Neither title nor tooltip was set; both come from the button's text.
    EXPECT_EQ (chip.getTitle(), "SPLIT");
    EXPECT_EQ (chip.getTooltip(), "SPLIT");
    chip.setSelected (true);
    EXPECT_TRUE (chip.isSelected());
}

TEST (Buttons, CommandButtonPlacesItsIconWithTheText)
{
    juce::Rectangle<float> iconArea;
    juce::Colour iconColour;
    int calls = 0;
    auto recorder = [&] (juce::Graphics&, const juce::Rectangle<float>& area, juce::Colour colour)
    {
        iconArea = area;
        iconColour = colour;
        ++calls;
    };

    // Content narrower than the icon: the icon keeps its size and shifts left by half the difference.
    CommandButton narrow ("Save", 0);
    // The 8-pixel inset on each side leaves 4 pixels of content from x = 8. The icon is 16 wide,
    // so the difference is 4 - 16 = -12, half of it is -6, and the icon lands at 8 - 6 = 2.
    // Vertically it is centred: (30 - 16) / 2 = 7.
    narrow.setSize (20, 30);
    narrow.setIcon (recorder, 16);
    quarlow::test::paintImage (20, 30, [&] (juce::Graphics& g) { narrow.paintButton (g, false, false); });
    EXPECT_EQ (calls, 1);
    EXPECT_EQ (iconArea, juce::Rectangle<float> (2, 7, 16, 16));
    EXPECT_EQ (iconColour, textPrimary);

    // Icon size 0: the painter still runs, with an empty rectangle, and no gap is left.
    CommandButton noIcon ("Save", 2);
    noIcon.setSize (120, 30);
    noIcon.setIcon (recorder, 0);
    quarlow::test::paintImage (120, 30, [&] (juce::Graphics& g) { noIcon.paintButton (g, false, false); });
    // The counter runs on from the narrow button, so 2 means the painter was called once here.
    EXPECT_EQ (calls, 2);
    EXPECT_TRUE (iconArea.isEmpty());
    // Variant 2 at rest uses the red text colour, and the icon painter is handed the same colour
    // as the text.
    EXPECT_EQ (iconColour, semanticError);

    // A normal button centres icon, 4-pixel gap and text as one block; the text is drawn in
    // capitals, so its width is that of SAVE.
    CommandButton normal ("Save", 0);
    normal.setSize (160, 30);
    normal.setIcon (recorder, 16);
    // This paint is what makes the recorder fill iconArea for the checks below.
    const auto image = quarlow::test::paintImage (160, 30, [&] (juce::Graphics& g) { normal.paintButton (g, false, false); });
    // Rounded up to whole pixels, as the layout has to do for the positions to agree.
    const float textWidth = std::ceil (tessik::type::font (9).getStringWidthFloat ("SAVE"));
    const float block = textWidth + 16 + 4;
    // 160 less the 8-pixel insets leaves 144. With a text width of 30, for example, the block is
    // 50 and the icon starts at 8 + (144 - 50) / 2 = 55. The division is done on integers, so an
    // odd remainder loses its half pixel.
    EXPECT_FLOAT_EQ (iconArea.getX(), (float) (8 + (144 - (int) block) / 2));
    EXPECT_FLOAT_EQ (iconArea.getY(), 7.0f);
}

TEST (Buttons, IconButtonGivesItsPainterTheInsetBoundsAndStateColour)
{
    juce::Rectangle<float> area;
    juce::Colour colour;
    IconButton button ("Menu", [&] (juce::Graphics&, const juce::Rectangle<float>& a, juce::Colour c)
                       {
                           area = a;
                           colour = c;
                       });
    button.setSize (32, 24);
    EXPECT_EQ (button.getTooltip(), "Menu");
    quarlow::test::paintImage (32, 24, [&] (juce::Graphics& g) { button.paintButton (g, false, false); });
    // Inset by 4 pixels on every side: 32 - 8 = 24 wide and 24 - 8 = 16 high.
    EXPECT_EQ (area, juce::Rectangle<float> (4, 4, 24, 16));
    EXPECT_EQ (colour, textPrimary);

    button.setEnabled (false);
    // Smaller than the two insets together: 6 - 8 would be -2, and the size has to stop at 0
    // instead of going negative. The origin remains at 4, 4.
    button.setSize (6, 6);
    quarlow::test::paintImage (6, 6, [&] (juce::Graphics& g) { button.paintButton (g, false, false); });
    EXPECT_EQ (area, juce::Rectangle<float> (4, 4, 0, 0));
    EXPECT_EQ (colour, textDisabled);
}

TEST (Buttons, ComboBoxFollowsItsParameterAndRebindingLeavesTheOldOneAlone)
{
    quarlow::test::TreeHolder holder;
    tessik::widgets::ComboBox box;
    box.addItemList ({ "Saw", "Square", "Pulse", "Sine" }, 1);
    box.attachToParameter (holder.tree, "mode");

    // Item ids start at 1 and choice indices at 0, so id 3 is index 2. The synchronous
    // notification has the parameter written before the call returns.
    box.setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (holder.param ("mode")).getIndex(), 2);

    // setValueNotifyingHost takes a normalised value, so index 3 is converted first. The box then
    // shows id 4.
    holder.param ("mode").setValueNotifyingHost (holder.param ("mode").convertTo0to1 (3.0f));
    EXPECT_EQ (box.getSelectedId(), 4);

    // "shape" starts at index 2; binding to it must not write that selection into "mode".
    box.attachToParameter (holder.tree, "shape");
    EXPECT_EQ (box.getSelectedId(), 3);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (holder.param ("mode")).getIndex(), 3);

    // Confirms that the new binding writes and the old one is really gone: "shape" moves to 0
    // while "mode" keeps its 3.
    box.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (holder.param ("shape")).getIndex(), 0);
    EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice&> (holder.param ("mode")).getIndex(), 3);
}

// Bound to a parameter that is on, a toggle turns on; the binding it leaves must not write that
// into the parameter it was bound to. The toggle goes before the parameters it was bound to.
template <typename Button, typename... Arguments>
void expectToggleRebindingLeavesTheOldParameterAlone (Arguments... arguments)
{
    // Declared before the button and therefore destroyed after it, so the binding can still reach
    // its parameters when it is taken down.
    quarlow::test::TreeHolder holder;
    Button button (arguments...);
    // Switched on before any binding exists, so that attaching to "b" is what flips the button
    // from off to on.
    holder.param ("b").setValueNotifyingHost (1.0f);
    button.attachToParameter (holder.tree, "a");
    ASSERT_FALSE (button.getToggleState());

    button.attachToParameter (holder.tree, "b");
    EXPECT_TRUE (button.getToggleState());
    // If the old attachment were still connected when the button turned on, it would have written
    // 1 here.
    EXPECT_EQ (holder.param ("a").getValue(), 0.0f);
}

TEST (Buttons, TogglesRebindingLeavesTheOldParameterAlone)
{
    expectToggleRebindingLeavesTheOldParameterAlone<Toggle> ("Sync");
    expectToggleRebindingLeavesTheOldParameterAlone<InlineChipToggle> ("Legato");
}

TEST (Buttons, SectionHeaderLayout)
{
    SectionHeader header;
    EXPECT_EQ (header.getBounds(), juce::Rectangle<int> (0, 0, 420, 44));
    header.setTitle ("Appearance");
    EXPECT_EQ (header.getTitle(), "Appearance");

    // The row takes the header's height up to a limit of 48: 30 stays 30, while 60 gives 48.
    header.setSize (200, 30);
    EXPECT_EQ (header.layout().row.getHeight(), 30);
    header.setSize (200, 60);
    EXPECT_EQ (header.layout().row.getHeight(), 48);

    header.setSubtitle ("A subtitle far wider than half of this row");
    const auto parts = header.layout();
    // A long subtitle gets at most half the width, here 200 / 2 = 100, placed at the right. The
    // title keeps the other half less a 4-pixel gap, which is 96.
    EXPECT_EQ (parts.subtitle, juce::Rectangle<int> (100, 0, 100, 48));
    EXPECT_EQ (parts.title, juce::Rectangle<int> (0, 0, 96, 48));
    EXPECT_TRUE (parts.marker.isEmpty());

    header.setTextStyle (1);
    const auto marked = header.layout();
    // The marker is 7 high and centred in the 48-pixel row: (48 - 7) / 2 = 20.5. The title then
    // starts 4 pixels further in and loses the same 4 from its width, 96 - 4 = 92, so its right
    // edge stays put.
    EXPECT_EQ (marked.marker, juce::Rectangle<float> (0.0f, 20.5f, 1.0f, 7.0f));
    EXPECT_EQ (marked.title, juce::Rectangle<int> (4, 0, 92, 48));
}

TEST (Buttons, TextEditorStyleByKind)
{
    juce::TextEditor search, inlineValue, other;
    // Set beforehand to a value the other kinds do not use, so the check below can tell that kind
    // 7 leaves the justification alone.
    other.setJustification (juce::Justification::centredTop);
    styleTextEditor (search, 0);
    styleTextEditor (inlineValue, 2);
    styleTextEditor (other, 7);

    EXPECT_FALSE (search.isMultiLine());
    // BorderSize takes top, left, bottom, right: 1 pixel above and below, 8 at the sides.
    EXPECT_EQ (search.getBorder(), juce::BorderSize<int> (1, 8, 1, 8));
    EXPECT_EQ (search.getJustificationType(), juce::Justification::centredLeft);
    EXPECT_FLOAT_EQ (search.getFont().getHeight(), 14.0f);
    EXPECT_EQ (inlineValue.getJustificationType(), juce::Justification::centredRight);
    EXPECT_FLOAT_EQ (inlineValue.getFont().getHeight(), 13.0f);
    EXPECT_EQ (other.getJustificationType(), juce::Justification::centredTop);

    EXPECT_EQ (search.findColour (juce::TextEditor::backgroundColourId), juce::Colour (34, 62, 68)); // control.value's fill
    EXPECT_EQ (search.findColour (juce::CaretComponent::caretColourId), juce::Colour (200, 245, 0));
    EXPECT_EQ (search.findColour (juce::TextEditor::highlightColourId), juce::Colour (200, 245, 0).withAlpha (0.35f));
    EXPECT_EQ (search.findColour (juce::TextEditor::focusedOutlineColourId), juce::Colour (215, 255, 56));
}
} // namespace
