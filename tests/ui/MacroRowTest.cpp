/*
 * Drives a MacroRow against a real processor whose matrix and macro targets start empty, in both
 * directions: what a menu item, the clear button, the name label or the depth bar writes, and what
 * the row shows afterwards. The row works on macro index 0, whose parameter ids carry the number
 * 1. Menus are built but not opened: a test picks an item by its text and runs its action. Where
 * gestures matter, a HostGestureLog listens to the processor while the edit runs, so a write
 * outside a begin/end pair shows up.
 */
#include "MatrixTestSupport.h"
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/ParameterAccess.h"
#include "ui/widgets/MacroRow.h"
#include "ui/widgets/MacroRowColumns.h"

namespace
{
using quarlow::test::ClearedMatrix;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::ui::widgets::layoutMacroRowColumns;
using quarlow::ui::widgets::MacroRow;

// The menu's items in order, separators left out.
std::vector<juce::PopupMenu::Item> itemsOf (const juce::PopupMenu& menu)
{
    std::vector<juce::PopupMenu::Item> items;
    // The iterator stays on the top level of the menu by default, so items inside submenus would
    // not be listed.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (! it.getItem().isSeparator)
            items.push_back (it.getItem());
    return items;
}

// Runs the action of the first item with exactly this text. ASSERT_TRUE and FAIL return from this
// helper only, which is why it is void; the calling test goes on with its next line after a
// failure here.
void choose (const juce::PopupMenu& menu, const juce::String& text)
{
    for (auto& item : itemsOf (menu))
        if (item.text == text)
        {
            ASSERT_TRUE (item.action != nullptr);
            item.action();
            return;
        }
    FAIL() << "no item " << text;
}

TEST (MacroRow, ColumnsShareTheRowWidth)
{
    // The targets have 704 - 32 - 208 - 56 - 12 = 396 px to share. An equal quarter would be 99,
    // but the first three are expected at 104, which leaves 396 - 312 = 84 for the fourth.
    const auto c = layoutMacroRowColumns ({ 0, 0, 704, 64 });
    EXPECT_EQ (c.number, juce::Rectangle<int> (16, 8, 48, 48));
    EXPECT_EQ (c.badge, juce::Rectangle<int> (64, 8, 24, 48));
    EXPECT_EQ (c.name, juce::Rectangle<int> (104, 8, 112, 48));
    EXPECT_EQ (c.target1, juce::Rectangle<int> (224, 8, 104, 48));
    EXPECT_EQ (c.target2, juce::Rectangle<int> (332, 8, 104, 48));
    EXPECT_EQ (c.target3, juce::Rectangle<int> (440, 8, 104, 48));
    EXPECT_EQ (c.target4, juce::Rectangle<int> (548, 8, 84, 48));
    EXPECT_EQ (c.trailing, juce::Rectangle<int> (640, 8, 48, 48));

    // Wide rows share the extra width among the targets; tiny ones never go negative.
    const auto wide = layoutMacroRowColumns ({ 0, 0, 1336, 64 });
    // 32 is the two side margins, 208 the columns from x 16 to the first target at 224, 56 the
    // trailing column with the 8 px gap before it, and 12 the three gaps of 4 between targets:
    // 1028 / 4 = 257 each.
    EXPECT_EQ (wide.target1.getWidth(), (1336 - 32 - 208 - 56 - 12) / 4);
    const auto tiny = layoutMacroRowColumns ({ 0, 0, 60, 10 });
    // The margins leave 60 - 32 = 28 px, all taken by the first column, so the later ones get 0.
    // The height, 10 - 16, would be negative and is held at 0.
    EXPECT_EQ (tiny.number.getWidth(), 28);
    EXPECT_EQ (tiny.number.getHeight(), 0);
    for (auto r : { tiny.badge, tiny.name, tiny.target1, tiny.target4, tiny.trailing })
        EXPECT_EQ (r.getWidth(), 0);
}

struct RowFixture
{
    // Declared before the row, which works on this processor: members are destroyed in reverse
    // order, so the row goes first.
    ClearedMatrix m;
    MacroRow row { m.processor, 0 };
    RowFixture() { row.setSize (704, 64); }
};

TEST (MacroRow, DestinationMenuAssignsWithADepth)
{
    RowFixture f;
    auto menu = f.row.buildDestinationMenu (0);
    const auto items = itemsOf (menu);
    ASSERT_FALSE (items.empty());
    EXPECT_EQ (items.front().text, "(unassigned)");
    EXPECT_TRUE (items.front().isTicked);
    for (const auto& item : items)
        EXPECT_FALSE (item.text.startsWith ("macro ")) << item.text;
    EXPECT_EQ (f.row.getTargetButton (0).getButtonText(), "(unassigned)");
    EXPECT_NEAR (f.row.getTargetButton (0).getAlpha(), 0.62f, 0.01f);
    EXPECT_FALSE (f.row.getDepthBar (0).isVisible());

    // Depth 0: the new target starts at 0.5, one gesture per parameter written.
    HostGestureLog log (f.m.processor);
    choose (menu, "cutoff");
    EXPECT_EQ (quarlow::ui::choiceIndex (f.m.processor.apvts, "macro1Target1Dest"), f.m.cutoff);
    EXPECT_FLOAT_EQ (plainValue (f.m.processor, "macro1Target1Depth"), 0.5f);
    EXPECT_TRUE (log.balanced()) << log.describe();
    EXPECT_EQ (log.of ("macro1Target1Dest").begins, 1);
    EXPECT_EQ (log.of ("macro1Target1Depth").begins, 1);
    EXPECT_EQ (f.row.getTargetButton (0).getButtonText(), "cutoff");
    EXPECT_TRUE (f.row.getDepthBar (0).isVisible());
    // Item 0 is "(unassigned)", so this also expects cutoff to be the first destination listed.
    EXPECT_TRUE (itemsOf (f.row.buildDestinationMenu (0))[1].isTicked);

    // A negative depth is kept.
    setPlain (f.m.processor, "macro1Target2Depth", -0.3f);
    choose (f.row.buildDestinationMenu (1), "cutoff");
    EXPECT_FLOAT_EQ (plainValue (f.m.processor, "macro1Target2Depth"), -0.3f);
    EXPECT_NEAR (f.row.getDepthBar (1).getValue(), -0.3f, 1e-5f);

    // Back to unassigned.
    choose (f.row.buildDestinationMenu (0), "(unassigned)");
    EXPECT_EQ (quarlow::ui::choiceIndex (f.m.processor.apvts, "macro1Target1Dest"), 0);
    EXPECT_FALSE (f.row.getDepthBar (0).isVisible());
}

TEST (MacroRow, ClearEmptiesAllEightTargetsAndKeepsNameAndValue)
{
    RowFixture f;
    auto& p = f.m.processor;
    for (int k = 1; k <= 8; ++k)
    {
        // The row has columns for four targets. Filling all eight shows that clearing also reaches
        // those without a column.
        setPlain (p, quarlow::ui::matrix::macroTargetDestId (1, k), (float) f.m.cutoff);
        setPlain (p, quarlow::ui::matrix::macroTargetDepthId (1, k), -0.2f);
    }
    p.setMacroName (0, "Wobble");
    p.setMacroValue (0, 0.6f, 0);
    p.setMacroValue (0, 0.6f, 2);
    HostGestureLog log (p);
    f.row.getClearButton().triggerClick();
    // triggerClick() only posts the click, so messages must run before the parameters can be read.
    quarlow::test::pumpMessagesUntil ([&] { return ! p.isMacroAssigned (0); });

    for (int k = 1; k <= 8; ++k)
    {
        EXPECT_EQ (quarlow::ui::choiceIndex (p.apvts, quarlow::ui::matrix::macroTargetDestId (1, k)), 0) << k;
        EXPECT_EQ (plainValue (p, quarlow::ui::matrix::macroTargetDepthId (1, k)), 0.0f) << k;
    }
    EXPECT_TRUE (log.balanced()) << log.describe();
    EXPECT_EQ (p.getMacroName (0), "Wobble");
    EXPECT_NEAR (p.getMacroValue (0), 0.6f, 1e-5f);
    EXPECT_EQ (f.row.getTargetButton (3).getButtonText(), "(unassigned)");
}

TEST (MacroRow, NameAndDepthEditsReachTheProcessor)
{
    RowFixture f;
    auto& label = f.row.getNameLabel();
    // The synchronous notification makes the label report the edit before setText() returns. The
    // spaces around the name are expected to be trimmed.
    label.setText ("  Wobble  ", juce::sendNotificationSync);
    EXPECT_EQ (f.m.processor.getMacroName (0), "Wobble");

    // The bar is signed: left of its centre writes a negative depth.
    setPlain (f.m.processor, "macro1Target1Dest", (float) f.m.cutoff);
    // The bar shows only for an assigned target, so the destination is written and the row
    // refreshed before the mouse is used on it.
    f.row.refresh();
    auto& bar = f.row.getDepthBar (0);
    ASSERT_TRUE (bar.isVisible());
    HostGestureLog log (f.m.processor);
    quarlow::test::MouseDriver mouse (bar);
    // A quarter of the way along a bar that runs from -1 to 1 is -1 + 2 * 0.25 = -0.5.
    mouse.down ({ (float) bar.getBarWidth() * 0.25f, 5.0f });
    mouse.up ({ (float) bar.getBarWidth() * 0.25f, 5.0f });
    EXPECT_NEAR (plainValue (f.m.processor, "macro1Target1Depth"), -0.5f, 0.02f);
    EXPECT_TRUE (log.balanced()) << log.describe();
    EXPECT_EQ (log.of ("macro1Target1Depth").begins, 1);
}

TEST (MacroRow, ARowGoneMidDragEndsTheDepthGesture)
{
    ClearedMatrix m;
    setPlain (m.processor, "macro1Target2Dest", (float) m.cutoff);
    auto row = std::make_unique<MacroRow> (m.processor, 0);
    row->setSize (704, 64);
    // The bar belongs to the row, so the reference is taken before the row is moved into the
    // helper, and it dangles once the helper has deleted the row.
    auto& bar = row->getDepthBar (1);
    quarlow::test::expectARowGoneMidDragEndsTheDepthGesture (m.processor, std::move (row), bar, "macro1Target2Depth", 5.0f);
}

TEST (MacroRow, RefreshLeavesANameBeingTypedAlone)
{
    RowFixture f;
    f.m.processor.setMacroName (0, "Cutoff");
    f.row.refresh();
    auto& label = f.row.getNameLabel();
    EXPECT_EQ (label.getText(), "Cutoff");

    label.showEditor();
    auto* editor = label.getCurrentTextEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText ("Wob", false);
    for (int i = 0; i < 10; ++i)
    {
        setPlain (f.m.processor, "macro1Target1Depth", 0.1f * (float) i); // something moves meanwhile
        f.row.refresh();
    }
    // Compared as a pointer before it is used again: had a refresh closed the editor, reading its
    // text would touch a deleted object.
    ASSERT_EQ (label.getCurrentTextEditor(), editor);
    EXPECT_EQ (editor->getText(), "Wob");

    label.hideEditor (false); // commit
    EXPECT_EQ (f.m.processor.getMacroName (0), "Wob");
    f.row.refresh();
    EXPECT_EQ (label.getText(), "Wob");
}
} // namespace
