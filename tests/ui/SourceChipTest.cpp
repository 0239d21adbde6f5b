/*
 * Drives the modulation source chip as a user would, through pointer, keys and accessibility
 * actions, and checks what it says, calls and draws. The activate callback is reached by a click
 * without movement, by Return or space, or by an accessibility action. A press that moves
 * activates nothing; on a draggable chip under a drag container it becomes a drag instead, with
 * one callback at its start and one at its end. The drawing tests sample single pixels or compare
 * images.
 */
#include "ValueControlTestSupport.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/SourceChip.h"
#include "tessik/widgets/SourceDragDescription.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::Pointer;

const char* const dragInstruction = "Dotted grip: drag to a destination, or press Return to choose a modulation destination.";

TEST (SourceChip, TooltipNamesTheSourceAndWhatToDo)
{
    struct Row
    {
        const char* label;
        const char* detail;
        bool draggable;
        juce::String expected;
    };
    // The detail replaces the label in the sentence when there is one, and with neither the text
    // starts at the instruction. The title stays the label even so: the second row still has the
    // title LFO 1.
    const Row rows[] = {
        { "LFO 1", "", true, juce::String ("LFO 1. ") + dragInstruction },
        { "LFO 1", "Low-frequency oscillator 1", true, juce::String ("Low-frequency oscillator 1. ") + dragInstruction },
        { "", "", true, dragInstruction },
        { "LFO 1", "", false, "LFO 1. Choose a modulation source." },
        { "", "", false, "Choose a modulation source." },
    };
    for (const auto& row : rows)
    {
        SourceChip chip ("lfo1", "x");
        chip.setSource ("lfo1", row.label, row.detail, juce::Colours::orange, false);
        chip.setDraggable (row.draggable);
        EXPECT_EQ (chip.getTooltip(), row.expected);
        EXPECT_EQ (chip.getHelpText(), row.expected);
        EXPECT_EQ (chip.getTitle(), row.label);
    }

    SourceChip chip ("velocity", "Velocity");
    EXPECT_EQ (chip.getWidth(), 156);
    EXPECT_EQ (chip.getHeight(), 44);
    EXPECT_TRUE (chip.getWantsKeyboardFocus());
    EXPECT_TRUE (chip.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::DraggingHandCursor));
    chip.setDraggable (false);
    EXPECT_TRUE (chip.getMouseCursor() == juce::MouseCursor (juce::MouseCursor::PointingHandCursor));
}

TEST (SourceChip, ClickAndKeysActivateButAMovedPressDoesNot)
{
    SourceChip chip ("lfo1", "LFO 1");
    int activations = 0;
    chip.setOnActivate ([&] { ++activations; });
    Pointer pointer (chip);

    pointer.click ({ 40, 20 });
    EXPECT_EQ (activations, 1);

    chip.setDraggable (false);
    pointer.down ({ 40, 20 });
    // 3 px right and 1 px down is enough to make the press no click. With dragging switched off
    // the movement can't become a drag either, so the count staying at 1 shows the press was
    // dropped.
    pointer.drag ({ 43, 21 });
    pointer.up ({ 43, 21 });
    EXPECT_EQ (activations, 1);

    struct Row
    {
        juce::KeyPress key;
        bool handled;
    };
    // Shift makes no difference to either key. Returning false for the others lets the chip's
    // parents have them.
    const Row rows[] = {
        { juce::KeyPress (juce::KeyPress::returnKey), true },
        { juce::KeyPress (juce::KeyPress::spaceKey), true },
        { juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier, 0), true },
        { juce::KeyPress (juce::KeyPress::spaceKey, juce::ModifierKeys::shiftModifier, 0), true },
        { juce::KeyPress ('a'), false },
        { juce::KeyPress (juce::KeyPress::escapeKey), false },
    };
    for (const auto& row : rows)
    {
        const int before = activations;
        EXPECT_EQ (chip.keyPressed (row.key), row.handled) << row.key.getTextDescription();
        EXPECT_EQ (activations, before + (row.handled ? 1 : 0)) << row.key.getTextDescription();
    }

    // Made by hand, since the chip is in no window and getAccessibilityHandler would give none.
    auto handler = chip.createAccessibilityHandler();
    EXPECT_EQ (handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::press));
    EXPECT_TRUE (handler->getActions().invoke (juce::AccessibilityActionType::showMenu));
    EXPECT_EQ (activations, 7); // one click, four keys, two actions
}

// A parent that is both a component and a drag container, as the chip needs: the container for a
// drag is looked for among the parents of the component it starts from.
struct DragHost : juce::Component, juce::DragAndDropContainer
{
};

TEST (SourceChip, ADragReportsItsStartAndEndAndNeverActivates)
{
    DragHost host;
    host.setSize (300, 100);
    SourceChip chip ("lfo1", "LFO 1");
    chip.setSource ("lfo1", "LFO 1", {}, juce::Colours::orange, false);
    host.addAndMakeVisible (chip);

    juce::StringArray events;
    chip.setOnActivate ([&] { events.add ("activate"); });
    chip.setHoverCallbacks ([&] (const juce::String& id, juce::Colour c) { events.add ("start " + id + " " + c.toDisplayString (false)); },
                            [&] { events.add ("end"); });

    Pointer pointer (chip);
    pointer.down ({ 40, 20 });
    pointer.drag ({ 60, 20 });
    EXPECT_TRUE (chip.isDraggingSource());
    pointer.up ({ 200, 80 });
    EXPECT_FALSE (chip.isDraggingSource());
    // The whole list is compared, so an activate, a second start or a missing end would fail here
    // too.
    EXPECT_EQ (events, juce::StringArray ({ "start lfo1 FFA500", "end" }));

    // Without a container among its parents the chip does not drag; the moved release calls nothing.
    SourceChip loose ("lfo1", "LFO 1");
    int calls = 0;
    loose.setOnActivate ([&] { ++calls; });
    loose.setHoverCallbacks ([&] (const juce::String&, juce::Colour) { ++calls; }, [&] { ++calls; });
    Pointer other (loose);
    other.down ({ 40, 20 });
    other.drag ({ 60, 20 });
    other.up ({ 60, 20 });
    EXPECT_EQ (calls, 0);

    EXPECT_EQ (source_drag::descriptionFor ("lfo1"), juce::var ("lfo1"));
}

TEST (SourceChip, DragImageSizeAndColours)
{
    const int longest = 148, shortest = 72;
    struct Row
    {
        const char* label;
        int width;
    };
    // The name is drawn, and measured, in capitals.
    const int lfoWidth = (int) std::ceil (tessik::type::font (13).getStringWidthFloat ("SMOOTH RANDOM")) + 56;
    // The width is that of the name, rounded up, plus 56, kept from 72 to 148. K falls under the
    // lower limit and the long name over the upper one, while SMOOTH RANDOM is there to test the
    // sum itself.
    const Row rows[] = { { "K", shortest }, { "A very long modulation source name indeed", longest }, { "Smooth random", lfoWidth } };
    for (const auto& row : rows)
    {
        SourceChip chip ("x", row.label);
        const auto image = chip.createDragImage();
        EXPECT_EQ (image.getWidth(), row.width) << row.label;
        EXPECT_EQ (image.getHeight(), 34);
    }

    // The dot (centre 13, 17) takes the chip's colour, or accent.modRing for a chip without one.
    SourceChip plain ("x", "LFO");
    EXPECT_TRUE (quarlow::test::coloursNear (plain.createDragImage().getPixelAt (13, 17),
                                             tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentModRing), 2));
    SourceChip coloured ("x", "LFO");
    coloured.setSource ("x", "LFO", {}, juce::Colours::orange, false);
    EXPECT_TRUE (quarlow::test::coloursNear (coloured.createDragImage().getPixelAt (13, 17), juce::Colours::orange, 2));
}

TEST (SourceChip, ActiveAndColourlessChipsDrawAHollowDot)
{
    struct Row
    {
        juce::Colour colour;
        bool active, compact;
        bool filled;
    };
    // The dot is filled only for a chip that has a colour and is not active; compact moves the dot
    // without changing that. A hollow dot leaves its centre without the chip's colour, so the
    // pixel there tells the two apart.
    const Row rows[] = {
        { juce::Colours::orange, false, false, true }, { juce::Colours::orange, true, false, false },
        { juce::Colours::transparentBlack, false, false, false }, { juce::Colours::orange, false, true, true },
        { juce::Colours::orange, true, true, false },
    };
    for (const auto& row : rows)
    {
        SourceChip chip ("lfo1", "LFO 1");
        chip.setSource ("lfo1", "LFO 1", {}, row.colour, row.active);
        chip.setCompact (row.compact);
        const auto image = quarlow::test::paintComponent (chip);
        // Compact shifts the dot 14 px left; y 22 is half the chip's 44 px height.
        const juce::Point<int> dotCentre = row.compact ? juce::Point<int> (7, 22) : juce::Point<int> (21, 22);
        EXPECT_EQ (quarlow::test::coloursNear (image.getPixelAt (dotCentre.x, dotCentre.y), juce::Colours::orange, 6), row.filled)
            << row.active << row.compact;
    }

    // Marking a chip active changes its look (muted name, hollow dot); not draggable drops the grip.
    SourceChip active ("lfo1", "LFO 1"), idle ("lfo1", "LFO 1"), fixed ("lfo1", "LFO 1");
    active.setSource ("lfo1", "LFO 1", {}, juce::Colours::orange, true);
    idle.setSource ("lfo1", "LFO 1", {}, juce::Colours::orange, false);
    fixed.setSource ("lfo1", "LFO 1", {}, juce::Colours::orange, false);
    fixed.setDraggable (false);
    const auto idleImage = quarlow::test::paintComponent (idle);
    EXPECT_FALSE (quarlow::test::imagesEqual (quarlow::test::paintComponent (active), idleImage));
    // Only the last 28 of the chip's 156 px are compared, 128 + 28 = 156, so the difference must
    // be at the grip's end and not elsewhere in the chip.
    EXPECT_FALSE (quarlow::test::imagesEqual (quarlow::test::paintComponent (fixed).getClippedImage ({ 128, 0, 28, 44 }),
                                              idleImage.getClippedImage ({ 128, 0, 28, 44 })));
}
} // namespace
