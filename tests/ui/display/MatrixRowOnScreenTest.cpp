// A route made on a Matrix page row with the mouse, in an open editor: the source from the chip's
// menu, the destination from the dropdown, then the amount dragged on the depth bar. Skipped
// without $DISPLAY.
#include "dsp/modulation/ModDestinationTable.h"
#include "EditorOnDesktop.h"
#include "ui/views/MatrixPage.h"
#include "ui/widgets/RoutingRow.h"

namespace
{
using quarlow::ui::widgets::RoutingRow;

class MatrixRowOnScreen : public quarlow::test::EditorOnDesktop
{
};

TEST_F (MatrixRowOnScreen, ASourceAndADestinationChosenOnARowTakeTheDepthDraggedThere)
{
    user.click (editor->getFooter().tabForPage (quarlow::ui::pageMatrix));
    auto* matrixPage = dynamic_cast<quarlow::ui::widgets::MatrixPage*> (page (quarlow::ui::pageMatrix));
    ASSERT_NE (matrixPage, nullptr);
    ASSERT_TRUE (matrixPage->isShowing());

    int slot = 0;
    for (int n = 1; n <= 8 && slot == 0; ++n)
        if (! RoutingRow::slotHasSettings (processor.apvts, n))
            slot = n;
    ASSERT_GT (slot, 0) << "no free slot in the starting sound";
    auto& row = matrixPage->getRow (slot);
    const auto id = [slot] (const char* prefix, const char* suffix) { return prefix + juce::String (slot) + suffix; };

    user.click (row.getSourceChip());
    ASSERT_TRUE (user.chooseMenuItem ("LFO 1"));

    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return processor.apvts.getRawParameterValue (id ("mod", "Source"))->load() > 4.5f; }));

    auto* destination = dynamic_cast<juce::AudioParameterChoice*> (processor.apvts.getParameter (id ("mod", "Target1Dest")));
    ASSERT_NE (destination, nullptr);
    const int cutoff = quarlow::dsp::destinationIndexForParameterId ("filterCutoff");
    ASSERT_GT (cutoff, 0);
    user.click (row.getDestinationDropdown().getComboBox());
    ASSERT_TRUE (user.chooseMenuItem (destination->choices[cutoff]));
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return destination->getIndex() == cutoff; }));

    // Source and destination set, no amount yet: the bar is there to give it one.
    auto& bar = row.getDepthBar();
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return bar.isShowing(); }));
    const float half = (float) bar.getBarWidth() * 0.5f;
    const float y = (float) bar.getHeight() * 0.5f;
    const int endX = juce::roundToInt (half * 1.6f);
    user.drag (bar, { half, y }, { (float) endX, y });

    const auto depth = processor.apvts.getRawParameterValue (id ("mod", "Target1Depth"))->load();
    EXPECT_NEAR (depth, bar.valueAt (endX), 0.02f);
    EXPECT_GT (depth, 0.4f);
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return row.getRouteState() == RoutingRow::routeComplete; }));
    EXPECT_EQ (RoutingRow::slotRouteState (processor.apvts, slot), RoutingRow::routeComplete);
}
} // namespace
