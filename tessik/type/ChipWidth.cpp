/*
 * Steps up the chip grid until text and padding fit: 90 pixels of text need 106, which gives 160.
 */
#include "ChipWidth.h"
#include "TypeScale.h"

#include <cmath>

namespace tessik::type
{
int chipTextWidth (const juce::String& text)
{
    const auto chipFont = font (text.length() <= 8 ? 14 : 13);
    const int needed = static_cast<int> (std::ceil (chipFont.getStringWidthFloat (text))) + 16;

    int width = 48;
    while (width < needed)
        width += 56;
    return width;
}
} // namespace tessik::type
