#include "SectionTitle.h"

namespace tessik::widgets
{
SectionTitle::SectionTitle (const juce::String& titleText)
{
    setTextStyle (2);
    setTitle (titleText);
    setInterceptsMouseClicks (false, false);
}
} // namespace tessik::widgets
