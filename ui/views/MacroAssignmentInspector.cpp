/*
 * Stacks four macro rows under a strip of column headings. Two free functions do the geometry:
 * resized() takes the row rectangles from one, paint() the heading rectangles from the other, and
 * both reserve the same strip height. The rows are built once in the constructor and bound to
 * macros 0 to 3; their contents change through refreshRows(), which the owner has to call.
 */
#include "MacroAssignmentInspector.h"

#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "ui/widgets/MacroRowColumns.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr int headingStrip = 24;
constexpr int rowBlock = 268;
constexpr int rowGap = 4;

juce::Rectangle<int> inStrip (juce::Rectangle<int> column, int stripHeight)
{
    return { column.getX(), 0, column.getWidth(), stripHeight };
}
} // namespace

MacroInspectorHeadings layoutMacroInspectorHeadings (int width, int stripHeight)
{
    // The rows' columns across, the heading strip's height down: the texts sit centred in the strip.
    const auto c = layoutMacroRowColumns ({ 0, 0, width, 64 });
    MacroInspectorHeadings h;
    // One heading covers the number and the badge together, or the badge alone when the number
    // column is empty. Without a badge the rectangle stays empty.
    if (! c.badge.isEmpty())
        h.macro = inStrip (c.number.isEmpty() ? c.badge : c.number.getUnion (c.badge), stripHeight);
    h.name = inStrip (c.name, stripHeight);
    if (! c.target4.isEmpty())
        h.targets = inStrip (c.target1.isEmpty() ? c.target4 : c.target1.getUnion (c.target4), stripHeight);
    return h;
}

// At full height the strip takes 24 px, a gap 8 px and the rows 268 px: each row is (268 - 12) / 4
// = 64 px high, and they start at y = 32, 100, 168 and 236. With less height the lower rows shrink
// first: at 150 px the second row gets 50 px and the last two are empty.
std::array<juce::Rectangle<int>, 4> layoutMacroInspectorRows (juce::Rectangle<int> bounds)
{
    bounds.removeFromTop (juce::jmin (headingStrip, bounds.getHeight()));
    if (bounds.getHeight() > 8)
        bounds.removeFromTop (8);
    auto block = bounds.removeFromTop (juce::jmin (rowBlock, bounds.getHeight()));
    const int each = (rowBlock - 3 * rowGap) / 4;
    std::array<juce::Rectangle<int>, 4> placed;
    for (size_t i = 0; i < placed.size(); ++i)
    {
        placed[i] = i + 1 < placed.size() ? block.removeFromTop (juce::jmin (each, block.getHeight())) : block;
        if (i + 1 < placed.size())
            block.removeFromTop (juce::jmin (rowGap, block.getHeight()));
    }
    return placed;
}

MacroAssignmentInspector::MacroAssignmentInspector (QuarlowAudioProcessor& processor)
{
    setTitle ("Macro assignment inspector");
    for (int m = 0; m < 4; ++m)
    {
        rows[(size_t) m] = std::make_unique<MacroRow> (processor, m);
        addAndMakeVisible (*rows[(size_t) m]);
    }
}

MacroAssignmentInspector::~MacroAssignmentInspector() = default;

void MacroAssignmentInspector::refreshRows()
{
    for (auto& row : rows)
        row->refresh();
}

void MacroAssignmentInspector::paint (juce::Graphics& g)
{
    // The width matches the one the rows are given in resized(), which keeps the headings above
    // their columns.
    const auto h = layoutMacroInspectorHeadings (getWidth(), juce::jmin (headingStrip, getHeight()));
    const auto ink = token (Token::textTertiary);
    type::drawText (g, type::style::bodySmall, "MACRO", h.macro, ink, juce::Justification::centredLeft);
    type::drawText (g, type::style::bodySmall, "NAME", h.name, ink, juce::Justification::centredLeft);
    type::drawText (g, type::style::bodySmall, "TARGETS", h.targets, ink, juce::Justification::centredLeft);
}

void MacroAssignmentInspector::resized()
{
    const auto placed = layoutMacroInspectorRows (getLocalBounds());
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (placed[i]);
}
} // namespace quarlow::ui::widgets
