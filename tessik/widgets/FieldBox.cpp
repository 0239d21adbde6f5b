/*
 * Stacks a caption above a control that the caller owns, at fixed offsets that labelArea(), which
 * places the caption for paint(), and resized(), which places the control, must keep in step.
 */
#include "FieldBox.h"
#include "UnownedChildSlot.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
FieldBox::FieldBox (juce::String text) : label (std::move (text)) {}

void FieldBox::setContent (juce::Component* newContent)
{
    if (replaceUnownedChild (*this, content, newContent))
        resized();
}

void FieldBox::setCompact (bool shouldBeCompact)
{
    if (compact == shouldBeCompact)
        return;
    compact = shouldBeCompact;
    resized();
    repaint();
}

juce::Rectangle<int> FieldBox::labelArea() const
{
    const int w = getWidth(), h = getHeight();
    if (compact)
        return { 0, 0, w, juce::jmin (h, 24) };
    // The label ends at 32 + 24 = 56, where resized() starts the control. A box 40 high leaves the
    // label 8 pixels and the control none.
    const int top = juce::jmin (h, 32);
    return { 0, top, w, juce::jmin (h - top, 24) };
}

void FieldBox::paint (juce::Graphics& g)
{
    tessik::type::drawText (g, tessik::type::style::caption, tessik::type::labelText (label), labelArea(), tessik::theme::activeTheme().colour (tessik::theme::ColourRole::textMuted),
                            labelJustification);
}

void FieldBox::resized()
{
    if (content == nullptr)
        return;
    const int w = getWidth(), h = getHeight();
    if (compact)
    {
        const int top = juce::jmin (h, 24);
        content->setBounds (0, top, w, juce::jmin (h - top, 48));
        return;
    }
    const int top = juce::jmin (h, 56);
    // A margin of 12 on each side; a box narrower than 24 gives width 0 instead of a negative one.
    content->setBounds (12, top, juce::jmax (0, w - 24), juce::jmax (0, juce::jmin (h - top, 48)));
}
} // namespace tessik::widgets
