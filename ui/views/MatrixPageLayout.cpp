#include "MatrixPageLayout.h"

#include "PageHeader.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int headingBand = 32;
constexpr int rowHeight = 56;
constexpr int rowGap = 8;
constexpr int rowsMargin = 16;

juce::Rectangle<int> take (juce::Rectangle<int>& area, int height)
{
    return area.removeFromTop (juce::jlimit (0, juce::jmax (0, area.getHeight()), height));
}
} // namespace

MatrixPageLayout layoutMatrixPage (juce::Rectangle<int> page)
{
    using primitives::PageHeader;
    MatrixPageLayout layout;
    auto area = page;
    layout.header = take (area, PageHeader::preferredHeight);
    take (area, PageHeader::gutter);
    layout.headings = take (area, headingBand);
    for (size_t i = 0; i < layout.rows.size(); ++i)
    {
        if (i > 0)
            take (area, rowGap);
        layout.rows[i] = take (area, rowHeight);
    }
    take (area, rowsMargin);
    layout.inspector = area;
    return layout;
}
} // namespace quarlow::ui::widgets
