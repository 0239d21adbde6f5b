#include "ParameterText.h"

#include "parameters/ParameterTable.h"

#include <cmath>
#include <limits>
#include <utility>

namespace quarlow
{
namespace
{
// The unit a parameter counts time in decides what a typed "ms" or "s" means for it.
enum class TimeUnit
{
    seconds,
    milliseconds
};

using TextRule = params::Text;

// Zero within the smallest normal double (JUCE 7's approximatelyEqual takes no tolerance).
bool isEffectivelyZero (double v) noexcept
{
    return std::abs (v) < std::numeric_limits<double>::min();
}

bool isUnitRange (const juce::NormalisableRange<float>& range) { return range.start >= 0.0f && range.end <= 1.0f; }

const params::Parameter* rowFor (const juce::String& parameterId) { return params::find (parameterId.toRawUTF8()); }

// A parameter the table does not hold (a test's own) reads as a plain number, or as a
// percentage when its range lies within 0 to 1.
TextRule textRuleFor (const juce::String& parameterId, const juce::NormalisableRange<float>& range)
{
    if (const auto* row = rowFor (parameterId))
        return row->text;
    return isUnitRange (range) ? TextRule::percent : TextRule::twoDecimals;
}

params::Label labelFor (const juce::String& parameterId, const juce::NormalisableRange<float>& range)
{
    if (const auto* row = rowFor (parameterId))
        return row->label;
    return isUnitRange (range) ? params::Label::percent : params::Label::none;
}

TimeUnit timeUnitOf (TextRule rule) { return rule == TextRule::milliseconds ? TimeUnit::milliseconds : TimeUnit::seconds; }

// Fixed decimals for 1 or more; the stream's general notation for 0, which rounds nothing away.
// A value that shows as zero shows no sign: "-0.00" would read back as 0 and then show as "0.00".
juce::String number (float v, int decimals)
{
    const bool showsAsZero = decimals > 0 ? std::abs (v) * std::pow (10.0f, static_cast<float> (decimals)) < 0.5f : v == 0.0f;
    return juce::String (showsAsZero ? 0.0f : v, decimals);
}

juce::String formatByRule (TextRule rule, float v)
{
    switch (rule)
    {
        case TextRule::frequency:
            if (std::abs (v) >= 1000.0f)
                return number (v * 0.001f, v >= 10000.0f ? 1 : 2) + " kHz";
            return number (v, v >= 100.0f ? 0 : 1) + " Hz";

        case TextRule::milliseconds:
            return number (v, v < 10.0f ? 1 : 0) + " ms";

        case TextRule::time:
            if (v < 1.0f)
                return number (v * 1000.0f, v < 0.01f ? 1 : 0) + " ms";
            return number (v, v < 2.0f ? 2 : 1) + " s";

        case TextRule::decibels:
            return number (v, std::abs (v) < 10.0f ? 2 : 1) + " dB";

        case TextRule::degrees:
            return number (v, 0) + " deg";

        case TextRule::plain:
            return number (v, 0);

        case TextRule::cents:
            return number (v, 1) + " ct";

        case TextRule::percent:
            return number (v * 100.0f, (v <= 0.1f || v >= 0.9f) ? 1 : 0) + "%";

        case TextRule::semitones:
            return number (v, std::abs (v) < 10.0f ? 2 : 1) + " st";

        case TextRule::twoDecimals:
        case TextRule::none:
            break;
    }

    return number (v, 2);
}

// The value a text of formatByRule stands for, in the parameter's own unit.
double shownValue (TextRule rule, const juce::String& text)
{
    const double number = text.getDoubleValue();
    if (rule == TextRule::frequency && text.endsWith (" kHz"))
        return number * 1000.0;
    if (rule == TextRule::time && text.endsWith (" ms"))
        return number * 0.001;
    if (rule == TextRule::percent)
        return number * 0.01;
    return number;
}

// A value just short of the boundary between two formats can round onto it (9.996 ms shows as
// "10.0 ms", 999.96 Hz as "1000 Hz"); the text must then be the one the shown value itself
// gets, or typing the text back would show a different one.
juce::String formatStable (TextRule rule, float v)
{
    return formatByRule (rule, static_cast<float> (shownValue (rule, formatByRule (rule, v))));
}

bool removeSuffix (juce::String& text, const juce::String& suffix)
{
    if (! text.endsWith (suffix))
        return false;

    text = text.dropLastCharacters (suffix.length());
    return true;
}

enum class SuffixUnit
{
    kilohertz,
    milliseconds,
    seconds,
    none
};

// Removes the one unit suffix that ends the text, if any, and returns the multiplier it stands for.
// For a parameter counted in milliseconds "ms" is its own unit and "s" means thousands of it.
double removeUnitSuffix (juce::String& text, TimeUnit unit)
{
    static const std::pair<juce::String, SuffixUnit> suffixes[] {
        { "khz", SuffixUnit::kilohertz }, { "ms", SuffixUnit::milliseconds },
        { "hz", SuffixUnit::none },       { "db", SuffixUnit::none },
        { "st", SuffixUnit::none },       { "cents", SuffixUnit::none },    { "secs", SuffixUnit::seconds },
        { "sec", SuffixUnit::seconds },   { "s", SuffixUnit::seconds },
        { juce::String (juce::CharPointer_UTF8 ("\xc2\xa2")), SuffixUnit::none }, // cent sign
    };

    const bool inMilliseconds = unit == TimeUnit::milliseconds;

    for (const auto& [suffix, kind] : suffixes)
    {
        if (! removeSuffix (text, suffix))
            continue;

        switch (kind)
        {
            case SuffixUnit::kilohertz:    return 1000.0;
            case SuffixUnit::milliseconds: return inMilliseconds ? 1.0 : 0.001;
            case SuffixUnit::seconds:      return inMilliseconds ? 1000.0 : 1.0;
            case SuffixUnit::none:         return 1.0;
        }
    }

    return 1.0;
}

// Lower case, a typographic minus as "-", no white space anywhere.
juce::String normalisedText (const juce::String& text)
{
    return text.trim()
        .toLowerCase()
        .replace (juce::String::charToString (static_cast<juce::juce_wchar> (0x2212)), "-")
        .removeCharacters (" \t\r\n");
}

std::optional<double> parseWithTimeUnit (juce::String text, double minimum, double maximum, TimeUnit unit)
{
    text = normalisedText (text);

    if (text.isEmpty())
        return std::nullopt;

    double multiplier = removeUnitSuffix (text, unit);
    const bool isPercentage = removeSuffix (text, "%");

    if (removeSuffix (text, "k"))
        multiplier *= 1000.0;

    if (text.isEmpty() || text == "+" || text == "-")
        return std::nullopt;

    double v = text.getDoubleValue();

    if (isEffectivelyZero (v) && ! text.containsChar ('0'))
        return std::nullopt;

    v *= multiplier;

    // The framework reads "nan" and "inf", and huge exponents overflow: no usable number.
    if (! std::isfinite (v))
        return std::nullopt;

    if (isPercentage)
    {
        if (minimum >= -1.0 && maximum <= 1.0)
            v *= 0.01;
    }
    // The maximum arrives widened from single precision (0.95f is 0.94999998...), so the text a
    // parameter shows for its own maximum must not count as "above it" and be read as a percentage.
    else if (multiplier == 1.0 && minimum >= 0.0 && maximum <= 1.0
             && v > maximum + 1.0e-6 && v <= 100.0)
    {
        v *= 0.01; // "50" typed into a 0 to 1 parameter means 50 %
    }

    if (v < minimum)
        return minimum;

    return std::min (v, maximum);
}

// For a text that the parser rejects although a number starts it: that number was too large for a
// double ("1e400", "1e308k") or too small ("5e-999"). It stands past the end of any range, or for 0;
// its digits alone ("1400") would be another number. Nothing for a text that no number starts.
std::optional<float> outOfReachValue (const juce::String& text)
{
    const auto normalised = normalisedText (text);
    auto p = normalised.getCharPointer();
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    if (*p == '.')
        ++p;
    if (! juce::CharacterFunctions::isDigit (*p))
        return std::nullopt;

    const auto v = normalised.getDoubleValue();
    if (std::isfinite (v) && isEffectivelyZero (v))
        return 0.0f;
    constexpr auto largest = std::numeric_limits<float>::max();
    return negative ? -largest : largest;
}

// Last resort for texts the parser rejects: the digits, points and minus signs left in them.
// The parameter clamps the result to its range.
float digitsOnlyValue (const juce::String& text)
{
    const auto v = text.retainCharacters ("0123456789.-").getDoubleValue();

    if (! std::isfinite (v))
        return 0.0f;

    constexpr auto largest = static_cast<double> (std::numeric_limits<float>::max());
    return static_cast<float> (juce::jlimit (-largest, largest, v));
}

// The framework's integer reading (leading white space, sign, digits; 0 when none), but
// saturating: a long run of digits must not wrap around into a small or negative number.
int leadingInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    bool negative = false;

    if (*p == '-' || *p == '+')
        negative = p.getAndAdvance() == '-';

    constexpr long long limit = std::numeric_limits<int>::max();
    long long v = 0;

    for (auto c = *p; c >= '0' && c <= '9'; c = *++p)
        v = std::min (limit, v * 10 + static_cast<long long> (c - '0'));

    return static_cast<int> (negative ? -v : v);
}

// Leading white space, an optional sign, then a digit.
bool startsWithInteger (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    if (*p == '-' || *p == '+')
        ++p;
    return *p >= '0' && *p <= '9';
}

// The choice the text names, or -1.
int namedChoice (const juce::StringArray& choices, const juce::String& text)
{
    const auto trimmed = text.trim();

    for (int i = 0; i < choices.size(); ++i)
        if (trimmed.equalsIgnoreCase (choices[i]))
            return i;

    // A signed choice such as "+1" is also found when typed without its plus; read as an
    // index, "1" would select "-1".
    for (int i = 0; i < choices.size(); ++i)
        if (choices[i].startsWithChar ('+') && trimmed.equalsIgnoreCase (choices[i].substring (1)))
            return i;

    return -1;
}

int choiceIndexForText (const juce::StringArray& choices, const juce::String& text)
{
    if (const int named = namedChoice (choices, text); named >= 0)
        return named;

    const int lastIndex = juce::jmax (0, choices.size() - 1);
    return juce::jlimit (0, lastIndex, leadingInteger (text.trim()));
}
} // namespace

std::optional<double> parseValueText (juce::String text, double minimum, double maximum)
{
    return parseWithTimeUnit (std::move (text), minimum, maximum, TimeUnit::seconds);
}

std::optional<double> parseValueTextFor (const juce::String& parameterId, juce::String text, double minimum, double maximum)
{
    return parseWithTimeUnit (std::move (text), minimum, maximum, timeUnitOf (textRuleFor (parameterId, { 0.0f, 1.0f })));
}

namespace paramtext
{
juce::String truncateToLength (const juce::String& text, int maximumLength)
{
    if (maximumLength > 0 && text.length() > maximumLength)
        return text.substring (0, maximumLength);

    return text;
}

juce::String formatFloatValue (const juce::String& parameterId, const juce::String&,
                               const juce::NormalisableRange<float>& range, float value, int maximumLength)
{
    return formatValue (textRuleFor (parameterId, range), range, value, maximumLength);
}

juce::String formatValue (params::Text rule, const juce::NormalisableRange<float>& range, float value, int maximumLength)
{
    // A host holds the value as its place in the range, a float from 0 to 1, and a typed text
    // comes back through that place: the text shown must survive the trip, or typing it back
    // would show another (a skewed range has fewer places than a text has digits).
    auto text = formatStable (rule, value);
    for (int trip = 0; trip < 3; ++trip)
    {
        const float place = range.convertTo0to1 (range.snapToLegalValue (static_cast<float> (shownValue (rule, text))));
        const auto next = formatStable (rule, range.snapToLegalValue (range.convertFrom0to1 (juce::jlimit (0.0f, 1.0f, place))));
        if (next == text)
            break;
        text = next;
    }
    return truncateToLength (text, maximumLength);
}

juce::String unitLabelFor (const juce::String& parameterId, const juce::NormalisableRange<float>& range)
{
    return params::labelText (labelFor (parameterId, range));
}

namespace
{
juce::AudioParameterFloatAttributes attributesFor (TextRule rule, params::Label label, bool outputGain, bool meta,
                                                   const juce::NormalisableRange<float>& range)
{
    const auto timeUnit = timeUnitOf (rule);

    auto attributes = juce::AudioParameterFloatAttributes()
                          .withStringFromValueFunction ([rule, range] (float value, int maximumLength)
                                                        { return formatValue (rule, range, value, maximumLength); })
                          .withValueFromStringFunction ([range, timeUnit] (const juce::String& text)
                                                        {
                                                            if (const auto v = parseWithTimeUnit (text, range.start, range.end, timeUnit))
                                                                return static_cast<float> (*v);
                                                            if (const auto v = outOfReachValue (text))
                                                                return *v;

                                                            return digitsOnlyValue (text);
                                                        });

    if (outputGain)
        attributes = attributes.withCategory (juce::AudioProcessorParameter::outputGain);

    if (meta)
        attributes = attributes.withMeta (true);

    if (label != params::Label::none)
        attributes = attributes.withLabel (params::labelText (label));

    return attributes;
}
} // namespace

juce::AudioParameterFloatAttributes floatAttrsFor (const params::Parameter& row, const juce::NormalisableRange<float>& range)
{
    return attributesFor (row.text, row.label, row.outputGainCategory, row.meta, range);
}

juce::AudioParameterFloatAttributes floatAttrsFor (const juce::String& parameterId, const juce::String&,
                                                   const juce::NormalisableRange<float>& range)
{
    if (const auto* row = rowFor (parameterId))
        return floatAttrsFor (*row, range);

    return attributesFor (textRuleFor (parameterId, range), labelFor (parameterId, range), false, false, range);
}

juce::AudioParameterChoiceAttributes choiceAttrsFor (const juce::StringArray& choices)
{
    return juce::AudioParameterChoiceAttributes()
        .withStringFromValueFunction ([choices] (int index, int maximumLength)
                                      {
                                          if (choices.isEmpty())
                                              return juce::String();

                                          const auto clamped = juce::jlimit (0, choices.size() - 1, index);
                                          return truncateToLength (choices[clamped], maximumLength);
                                      })
        .withValueFromStringFunction ([choices] (const juce::String& text) { return choiceIndexForText (choices, text); });
}

juce::AudioParameterBoolAttributes boolAttrs()
{
    return juce::AudioParameterBoolAttributes()
        .withStringFromValueFunction ([] (bool state, int maximumLength)
                                      { return truncateToLength (state ? "on" : "off", maximumLength); })
        .withValueFromStringFunction ([] (const juce::String& text)
                                      {
                                          const auto trimmed = text.trim();
                                          return trimmed.equalsIgnoreCase ("on") || trimmed.equalsIgnoreCase ("true")
                                                 || leadingInteger (trimmed) != 0;
                                      });
}

bool floatTextHoldsValue (const juce::String& text)
{
    return text.containsAnyOf ("0123456789");
}

bool choiceTextHoldsValue (const juce::StringArray& choices, const juce::String& text)
{
    return namedChoice (choices, text) >= 0 || startsWithInteger (text);
}

bool boolTextHoldsValue (const juce::String& text)
{
    const auto trimmed = text.trim();
    for (const char* word : { "on", "off", "true", "false", "no" })
        if (trimmed.equalsIgnoreCase (word))
            return true;
    return startsWithInteger (trimmed);
}
} // namespace paramtext
} // namespace quarlow
