/*
 * Turns a Content snapshot into a popup menu and reads numbers out of pasted text. build() decides
 * from the flags which items appear and hands the depth callbacks on to the slider item without
 * calling them itself.
 */
#include "KnobContextMenu.h"
#include "DepthSliderItem.h"

#include <cmath>

namespace tessik::widgets::knob_menu
{
juce::PopupMenu build (const Content& c)
{
    juce::PopupMenu menu;

    if (! c.sourceNames.isEmpty() && c.canChooseSource)
    {
        juce::PopupMenu sources;
        // The first name gets id 101, the third 103; up to 199 names stay below depthSlider's 300.
        for (int i = 0; i < c.sourceNames.size(); ++i)
            sources.addItem (ids::firstSource + i, c.sourceNames[i]);

        // With an empty description the depth slider and the remove item stay out, whatever
        // hasDepth and canRemove say.
        if (c.description.isNotEmpty())
        {
            menu.addSectionHeader (c.description);
            if (c.hasDepth)
            {
                menu.addCustomItem (ids::depthSlider,
                                    std::make_unique<DepthSliderItem> (c.depthColour, c.depth, c.depthBegin, c.depthSet, c.depthEnd),
                                    nullptr, "Depth");
                menu.addSeparator();
            }
            menu.addSubMenu ("Modulate from", sources, true);
            if (c.canRemove)
                menu.addItem (ids::removeModulation, "Remove modulation");
            menu.addSeparator();
        }
        else
        {
            menu.addSubMenu ("Modulate from", sources, true);
        }
    }

    if (c.hasMidiLearn)
        menu.addItem (ids::midiLearn, c.midiLearnActive ? "Cancel MIDI learn" : "MIDI learn");

    menu.addItem (ids::reset, "Reset to default");
    menu.addItem (ids::copy, "Copy value");
    menu.addItem (ids::paste, "Paste value");
    menu.addItem (ids::enterValue, "Enter value...");

    if (c.canReveal)
    {
        menu.addSeparator();
        menu.addItem (ids::reveal, "Reveal in matrix");
    }
    return menu;
}

std::optional<double> leadingNumber (const juce::String& text, double minimum, double maximum)
{
    // getDoubleValue gives 0 for text without a number, so the start is checked first: "-.5 dB"
    // passes, "dB 3" does not.
    auto p = text.trimStart().getCharPointer();
    if (*p == '+' || *p == '-')
        ++p;
    if (*p == '.')
        ++p;
    if (! juce::CharacterFunctions::isDigit (*p))
        return std::nullopt;

    const double value = text.getDoubleValue();
    if (! std::isfinite (value))
        return std::nullopt;
    // jlimit needs the lower bound first, hence the ordering; in a range of 0 to 1, "3 dB" gives
    // 1.
    return juce::jlimit (juce::jmin (minimum, maximum), juce::jmax (minimum, maximum), value);
}
} // namespace tessik::widgets::knob_menu
