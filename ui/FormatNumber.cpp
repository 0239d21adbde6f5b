#include "FormatNumber.h"

#include <cmath>
#include <locale>
#include <sstream>

namespace quarlow::ui
{
namespace
{
juce::String magnitudeText (double magnitude, int decimals)
{
    if (decimals > 0)
        return juce::String (magnitude, decimals); // the framework writes with the classic locale

    std::ostringstream stream;
    stream.imbue (std::locale::classic()); // a host's locale must not turn the point into a comma
    stream << magnitude;
    return juce::String (stream.str());
}
} // namespace

juce::String formatNumber (double value, int decimals, bool showPlus, bool unicodeMinus, bool plusAtZero)
{
    if (value < 0.0)
        return juce::String (unicodeMinus ? juce::CharPointer_UTF8 ("\xe2\x88\x92") : juce::CharPointer_UTF8 ("-"))
               + magnitudeText (-value, decimals);

    const bool plus = showPlus && (value > 0.0 || plusAtZero);
    return (plus ? juce::String ("+") : juce::String()) + magnitudeText (value, decimals);
}
} // namespace quarlow::ui
