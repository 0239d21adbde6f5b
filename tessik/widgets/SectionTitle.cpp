#include "SectionTitle.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
SectionTitle::SectionTitle (const juce::String& titleText)
{
    setTextStyle (tessik::type::style::label);
    setTitle (titleText);
    setInterceptsMouseClicks (false, false);
    // Nothing to operate: the keyboard passes over it to the card's controls.
    setWantsKeyboardFocus (false);
}
} // namespace tessik::widgets
