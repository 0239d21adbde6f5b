/*
 * Divides the row's width into equal slots with gaps and centres a knob in each. Both setters end
 * by calling resized, so new knobs or a new gap take effect without a change of size.
 */
#include "KnobRow.h"

namespace tessik::widgets
{
KnobRow::KnobRow (int size) : knobSize (size) {}

juce::Point<int> KnobRow::knobBox (int size) noexcept
{
    switch (size)
    {
        case 0: return { 44, 104 };
        case 1: return { 104, 100 };
        case 2: return { 104, 108 };
        case 3: return { 96, 132 };
        default: return { 104, 100 };
    }
}

void KnobRow::setKnobs (std::vector<juce::Component*> newKnobs)
{
    // The array holds plain pointers that resized calls through, so a knob must be replaced here
    // before it is destroyed.
    for (int i = 0; i < count; ++i)
        if (knobs[(size_t) i] != nullptr)
            removeChildComponent (knobs[(size_t) i]);
    knobs.fill (nullptr);

    count = juce::jmin ((int) newKnobs.size(), maxKnobs);
    for (int i = 0; i < count; ++i)
    {
        knobs[(size_t) i] = newKnobs[(size_t) i];
        if (knobs[(size_t) i] != nullptr)
            addAndMakeVisible (knobs[(size_t) i]);
    }
    resized();
}

void KnobRow::setGap (SpacingToken token)
{
    gap = spacingPixels (token);
    resized();
}

void KnobRow::resized()
{
    if (count == 0)
        return;

    const auto box = knobBox (knobSize);
    const int w = getWidth(), h = getHeight();
    int remaining = w;
    // Eight knobs at width 850 and gap 12 give (850 - 84) / 8 = 95; the last slot takes what
    // division left over, 101.
    const int base = (w - gap * (count - 1)) / count;
    int x = 0;

    for (int i = 0; i < count; ++i)
    {
        // In a row too narrow for its gaps base is negative, so slots stop at zero.
        const int slot = juce::jmax (0, juce::jmin (i == count - 1 ? remaining : base, remaining));
        remaining -= slot;

        if (auto* knob = knobs[(size_t) i])
        {
            const int kw = juce::jmin (box.x, slot);
            const int kh = juce::jmax (0, juce::jmin (box.y, h));
            knob->setBounds (x + (slot - kw) / 2, (h - kh) / 2, kw, kh);
        }
        x += slot;

        if (i < count - 1)
        {
            const int g = juce::jmax (0, juce::jmin (remaining, gap));
            remaining -= g;
            x += g;
        }
    }
}
} // namespace tessik::widgets
