#include "Knob.h"
#include "KnobContextMenu.h"

namespace tessik::widgets
{
// What the shared value-control menu leaves to the knob: a paste reads the leading number
// within the range, and the owner may add items of its own below the shared ones.
std::optional<double> Knob::valueFromPastedText (const juce::String& text) const
{
    return knob_menu::leadingNumber (text, getMinimum(), getMaximum());
}

void Knob::extendContextMenu (juce::PopupMenu& menu)
{
    if (menuExtension)
    {
        menu.addSeparator();
        menuExtension (menu);
    }
}
} // namespace tessik::widgets
