#include "FormatNumber.h"

#include <iomanip>
#include <locale>
#include <sstream>

namespace quarlow::ui
{
juce::String formatNumber (double value, int decimals, bool showPlus, bool unicodeMinus, bool plusAtZero)
{
    std::ostringstream stream;
    stream.imbue (std::locale::classic()); // a decimal point whatever the user's locale
    if (decimals > 0)
        stream << std::fixed << std::setprecision (decimals);
    stream << std::abs (value);
    const juce::String magnitude (stream.str());

    // A value that shows as zero shows no sign: "-0.0" would read back as 0 and then show as "0.0".
    if (magnitude.containsOnly ("0."))
        return showPlus && plusAtZero ? "+" + magnitude : magnitude;

    if (value < 0.0)
        return (unicodeMinus ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) : juce::String ("-")) + magnitude;
    if (showPlus && (value > 0.0 || plusAtZero))
        return "+" + magnitude;
    return magnitude;
}
} // namespace quarlow::ui
