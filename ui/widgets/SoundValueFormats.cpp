/*
 * Turns control values into display text with a unit: whole-number texts share one rounding
 * helper, texts that may carry decimals go to formatNumber, and no state is kept between calls.
 */
#include "ui/widgets/SoundValueFormats.h"

#include "ui/FormatNumber.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// Nearest integer, halves to even (the default floating-point rounding mode).
int roundHalfEven (double value)
{
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    return (int) std::nearbyint (value);
}
} // namespace

juce::String formatSignedInteger (int k, bool showPlus, bool unicodeMinus)
{
    // Widened to 64 bits before negating, because the lowest int has no positive counterpart in 32
    // bits.
    if (k < 0)
        return (unicodeMinus ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) : juce::String ("-")) + juce::String (-(juce::int64) k);
    return (showPlus && k > 0 ? "+" : "") + juce::String (k);
}

juce::String decibelText (double value)
{
    return formatNumber (value, std::abs (value) < 10.0 ? 1 : 0, false, true) + " dB";
}

juce::String levelFormatter (double value)
{
    return value <= -90.0 ? juce::String ("OFF") : decibelText (value);
}

juce::String hertzText (double value)
{
    if (std::abs (value) < 1000.0)
        return juce::String (roundHalfEven (value)) + " Hz";
    return formatNumber (value / 1000.0, 0) + " kHz";
}

juce::String pulseWidthText (double value)
{
    // The value is a fraction: 0.5 becomes 50 and prints as "50%".
    const auto percent = value * 100.0;
    if (std::abs (percent) < 10.0)
        return formatNumber (percent, 1) + "%";
    return juce::String (roundHalfEven (percent)) + "%";
}

juce::String semitoneText (double value)
{
    return formatSignedInteger (roundHalfEven (value), true, false) + " st";
}

juce::String centsText (double value)
{
    return formatNumber (value, 0, false, true) + " ct";
}

juce::String degreesText (double value)
{
    return formatSignedInteger (roundHalfEven (value), true, false) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));
}
} // namespace quarlow::ui::widgets
