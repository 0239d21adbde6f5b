#include "SectionTitle.h"

namespace tessik::widgets
{
SectionTitle::SectionTitle (const juce::String& titleText)
{
    setTextStyle (2);
    setTitle (titleText);
    setInterceptsMouseClicks (false, false);
    // Nothing to operate: the keyboard passes over it to the card's controls.
    setWantsKeyboardFocus (false);
}
} // namespace tessik::widgets
