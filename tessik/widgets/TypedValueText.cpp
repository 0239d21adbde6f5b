#include "TypedValueText.h"

namespace tessik::widgets
{
namespace
{
bool isSign (juce::juce_wchar c) noexcept { return c == '+' || c == '-' || c == 0x2212; } // U+2212: minus sign

// How many characters of text a decimal number takes from its start (a sign, digits and at most
// one point, with a digit among them); 0 when no number starts it.
int leadingNumberLength (const juce::String& text)
{
    const int length = text.length();
    int i = isSign (text[0]) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < length; ++i)
    {
        const auto c = text[i];
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && ! point)
            point = true;
        else
            break;
    }
    return digit ? i : 0;
}

// The unit after the number of a shown text, when it is one the value parser reads; else empty
// (a note name, a division such as "1/4", "OFF" or a plain number).
juce::String shownUnit (const juce::String& shown)
{
    const auto text = shown.trim();
    const int numberLength = leadingNumberLength (text);
    if (numberLength == 0)
        return {};
    const auto unit = text.substring (numberLength).trim();
    for (const char* known : { "ms", "s", "Hz", "kHz", "%", "dB", "st", "ct" })
        if (unit.equalsIgnoreCase (known))
            return unit;
    return {};
}

// The unit a scaled one counts thousands of; empty for any other.
juce::String baseUnitOf (const juce::String& unit)
{
    if (unit.equalsIgnoreCase ("kHz"))
        return "Hz";
    if (unit.equalsIgnoreCase ("s"))
        return "ms";
    return {};
}

bool isBareNumber (const juce::String& text)
{
    return text.isNotEmpty() && leadingNumberLength (text) == text.length();
}

// Whether the number read in the unit lands in [minimum, maximum]. The reading clamps, so a value
// on an edge cannot be told from one past it; a value a hair nearer the middle can: an edge typed
// exactly ("20" over kHz for a 20 kHz maximum) counts as inside, as do the parameter's own
// roundings of one.
bool landsInside (const juce::String& number, const juce::String& unit, const TextReading& read, double minimum,
                  double maximum)
{
    const auto value = number.replace (juce::String::charToString (static_cast<juce::juce_wchar> (0x2212)), "-")
                           .getDoubleValue();
    const double margin = (maximum - minimum) * 1.0e-9;
    for (const double nudge : { 1.0, 1.0 - 1.0e-3, 1.0 + 1.0e-3 })
    {
        const auto reading = read (juce::String (value * nudge, 9) + " " + unit);
        if (reading && *reading > minimum + margin && *reading < maximum - margin)
            return true;
    }
    return false;
}

// One comma in a text without a point is a decimal comma; several are left alone (a list or a
// grouping, which no reading would turn into the number meant).
juce::String withDecimalPoint (const juce::String& text)
{
    const int comma = text.indexOfChar (',');
    if (comma < 0 || text.containsChar ('.') || text.lastIndexOfChar (',') != comma)
        return text;
    return text.replaceSection (comma, 1, ".");
}
} // namespace

juce::String typedTextInShownUnit (const juce::String& typed, const juce::String& shown)
{
    const auto text = withDecimalPoint (typed.trim());
    if (! isBareNumber (text))
        return text;
    const auto unit = shownUnit (shown);
    return unit.isEmpty() ? text : text + " " + unit;
}

std::optional<double> readTypedText (const juce::String& typed, const juce::String& shown, const TextReading& read,
                                     double minimum, double maximum)
{
    const auto text = withDecimalPoint (typed.trim());
    const auto unit = shownUnit (shown);
    const auto base = baseUnitOf (unit);
    if (base.isEmpty() || ! isBareNumber (text) || landsInside (text, unit, read, minimum, maximum))
        return read (typedTextInShownUnit (typed, shown));
    return read (text + " " + base);
}
} // namespace tessik::widgets
