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

// Whether the number read in the unit is ten or more times the maximum. The reading clamps, so
// a tenth of the number is read instead: it reaches the maximum exactly when the number reaches
// ten times it.
bool tenTimesPastTheTop (const juce::String& number, const juce::String& unit, const TextReading& read, double minimum,
                         double maximum)
{
    const auto value = number.replace (juce::String::charToString (static_cast<juce::juce_wchar> (0x2212)), "-")
                           .getDoubleValue();
    if (! (value > 0.0 && maximum > 0.0))
        return false;
    // The reading comes back through the parameter's single precision.
    const double margin = (maximum - minimum) * 1.0e-6;
    const auto tenth = read (juce::String (value / 10.0, 9) + " " + unit);
    return tenth && *tenth >= maximum - margin;
}

// The end of [minimum, maximum] whose shown text is this word, if any: numbers are read, not
// matched, so only a text without digits ("OFF") can name an end.
std::optional<double> endNamedBy (const juce::String& text, const ShownText& textAt, double minimum, double maximum)
{
    if (! textAt || text.isEmpty() || text.containsAnyOf ("0123456789"))
        return std::nullopt;
    for (const double end : { minimum, maximum })
        if (textAt (end).trim().equalsIgnoreCase (text))
            return end;
    return std::nullopt;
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
                                     double minimum, double maximum, const ShownText& textAt)
{
    const auto text = withDecimalPoint (typed.trim());
    if (const auto end = endNamedBy (text, textAt, minimum, maximum))
        return end;
    const auto unit = shownUnit (shown);
    const auto base = baseUnitOf (unit);
    if (base.isNotEmpty() && isBareNumber (text) && tenTimesPastTheTop (text, unit, read, minimum, maximum))
        return read (text + " " + base);
    return read (typedTextInShownUnit (typed, shown));
}
} // namespace tessik::widgets
