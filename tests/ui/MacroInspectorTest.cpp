/*
 * Checks the inspector that assigns macro targets: the columns and rows it lays out, where its
 * headings are drawn, and how an assignment travels. A choice in a row's menu writes to the
 * processor, and the card or the other rows show it after their own refresh.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "ui/views/MacroAssignmentInspector.h"
#include "ui/views/MacroPerformanceCard.h"

namespace
{
using quarlow::test::ClearedMatrix;
using quarlow::test::setPlain;
using quarlow::ui::widgets::MacroAssignmentInspector;

TEST (MacroInspector, HeadingsAndRowsShareTheRowColumns)
{
    const auto h = quarlow::ui::widgets::layoutMacroInspectorHeadings (704, 24);
    EXPECT_EQ (h.macro, juce::Rectangle<int> (16, 0, 72, 24));
    EXPECT_EQ (h.name, juce::Rectangle<int> (104, 0, 112, 24));
    EXPECT_EQ (h.targets, juce::Rectangle<int> (224, 0, 408, 24));

    const auto narrow = quarlow::ui::widgets::layoutMacroInspectorHeadings (60, 24);
    EXPECT_TRUE (narrow.macro.isEmpty());
    EXPECT_TRUE (narrow.targets.isEmpty());

    const auto rows = quarlow::ui::widgets::layoutMacroInspectorRows ({ 0, 0, 704, 300 });
    // Rows start 8 px below the 24 px headings and are 64 px high with 4 px gaps, so the fourth
    // ends exactly at 300.
    EXPECT_EQ (rows[0], juce::Rectangle<int> (0, 32, 704, 64));
    EXPECT_EQ (rows[1], juce::Rectangle<int> (0, 100, 704, 64));
    EXPECT_EQ (rows[2], juce::Rectangle<int> (0, 168, 704, 64));
    EXPECT_EQ (rows[3], juce::Rectangle<int> (0, 236, 704, 64));

    // Short: rows give up height from the last one, never overlapping or going negative.
    const auto shortRows = quarlow::ui::widgets::layoutMacroInspectorRows ({ 0, 0, 704, 120 });
    // Row 1 starts at 100 and keeps only 20 px; row 2 would start at 168, past the end, so it is
    // empty.
    EXPECT_EQ (shortRows[1].getBottom(), 120);
    EXPECT_TRUE (shortRows[2].isEmpty());
    EXPECT_TRUE (shortRows[3].isEmpty());
}

TEST (MacroInspector, HeadingTextsSitInTheHeadingStrip)
{
    ClearedMatrix m;
    MacroAssignmentInspector inspector (m.processor);
    inspector.setSize (704, 300);
    EXPECT_EQ (inspector.getRow (0).getBounds(), juce::Rectangle<int> (0, 32, 704, 64));

    // The inspector's own paint: heading ink only inside the 24 px strip, vertically centred there.
    const auto image = quarlow::test::paintImage (704, 300, [&] (juce::Graphics& g) { inspector.paint (g); });
    // Starting values no pixel can have: if nothing is drawn, bottom stays -1 and the assertion
    // below stops the test.
    int top = 300, bottom = -1;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 704; ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
            {
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    ASSERT_GE (bottom, 0);
    EXPECT_GE (top, 4);
    EXPECT_LE (bottom, 20);
    EXPECT_NEAR ((top + bottom) / 2.0, 12.0, 3.0);
}

TEST (MacroInspector, AssigningInARowReachesTheCard)
{
    ClearedMatrix m;
    MacroAssignmentInspector inspector (m.processor);
    // Index 2 is the same macro as the inspector's row 2, so both work on the same parameters.
    quarlow::ui::widgets::MacroPerformanceCard card (m.processor, 2);
    inspector.setSize (704, 300);
    card.setSize (320, 200);
    EXPECT_TRUE (card.getTargetBarBounds (0).isEmpty());

    auto menu = inspector.getRow (2).buildDestinationMenu (0);
    // Runs the item's action directly, so no menu has to open. Without a "drive" item nothing is
    // assigned and the refresh below reports no change.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "drive")
            it.getItem().action();
    EXPECT_TRUE (card.refresh());
    EXPECT_FALSE (card.getTargetBarBounds (0).isEmpty());
    // The test sets no depth: a new assignment brings its own starting depth of one half.
    EXPECT_EQ (card.getDepthText (0), "+50%");

    // A change made elsewhere shows in every row once the inspector refreshes them.
    setPlain (m.processor, "macro4Target2Dest", (float) m.reso);
    inspector.refreshRows();
    // Ids count from 1 and indices from 0: macro 4, target 2 is row 3, button 1.
    EXPECT_EQ (inspector.getRow (3).getTargetButton (1).getButtonText(), "resonance");
}
} // namespace
