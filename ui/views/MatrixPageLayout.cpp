/*
 * Slices the page from top to bottom, each part taking its height from what the previous ones
 * left, so the order of the calls is the order on screen. On a page that starts at y 0 and is tall
 * enough, the headings start at 56, the first row at 88 and each further row 64 lower.
 */
#include "MatrixPageLayout.h"
#include "ui/RectangleSlicing.h"

#include "PageHeader.h"

namespace quarlow::ui::widgets
{
namespace
{
using quarlow::ui::layout::takeTop;
constexpr int headingBand = 32;
constexpr int rowHeight = 56;
constexpr int routingRowGap = 8;
constexpr int rowsMargin = 16;

} // namespace

MatrixPageLayout layoutMatrixPage (juce::Rectangle<int> page)
{
    using primitives::PageHeader;
    MatrixPageLayout layout;
    auto area = page;
    layout.header = takeTop (area, PageHeader::preferredHeight);
    takeTop (area, PageHeader::gutter);
    layout.headings = takeTop (area, headingBand);
    for (size_t i = 0; i < layout.rows.size(); ++i)
    {
        if (i > 0)
            takeTop (area, routingRowGap);
        layout.rows[i] = takeTop (area, rowHeight);
    }
    // The eighth row ends at 592 on such a page, so the inspector begins at 608 and gets all the
    // remaining height.
    takeTop (area, rowsMargin);
    layout.inspector = area;
    return layout;
}
} // namespace quarlow::ui::widgets
