/*
 * Builds a JUCE parameter from each row of the parameter table and hands them over as the layout
 * for an AudioProcessorValueTreeState. createParameterLayout walks the table, makeParameter picks
 * the class by the row's kind, and rangeOf supplies the range of a real one. Each class passes its
 * base the text conversions from paramtext and keeps its own copy of the text-to-value function.
 * Its getValueForText first asks textHoldsValue and falls back to the current value, so a text
 * without a value changes nothing.
 */
#include "ParameterLayout.h"
#include "ParameterChoices.h"
#include "ParameterText.h"
#include "ValueTextCheck.h"

#include "parameters/ParameterTable.h"

#include <cmath>
#include <memory>
#include <vector>

namespace quarlow
{
namespace
{
// The value a parameter holds now, through the interface hosts use: the concrete classes keep
// their own getValue private.
float currentValueOf (const juce::AudioProcessorParameter& parameter) { return parameter.getValue(); }

// Thin wrappers over the framework's parameter classes that install the synth's own text
// conversions and attributes. Beyond that they only keep their value for a typed text that holds
// none (see ValueTextCheck): the framework's own reading would make one of any text.
class P final : public juce::AudioParameterFloat, public ValueTextCheck
{
public:
    P (const params::Parameter& row, juce::NormalisableRange<float> valueRange)
        : P (row, valueRange, paramtext::floatAttrsFor (row, valueRange))
    {
    }
    ~P() override = default;

    bool textHoldsValue (const juce::String& text) const override { return paramtext::floatTextHoldsValue (text); }

private:
    // Taking the attributes as an argument lets the base and valueFromText share one set, so both
    // read a text alike.
    P (const params::Parameter& row, juce::NormalisableRange<float> valueRange, const juce::AudioParameterFloatAttributes& attributes)
        : juce::AudioParameterFloat (juce::ParameterID { row.id, row.versionHint }, juce::String (juce::CharPointer_UTF8 (row.name)),
                                     valueRange, row.defaultValue, attributes),
          valueFromText (attributes.getValueFromStringFunction())
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        if (! textHoldsValue (text))
            return currentValueOf (*this);
        // The function answers in the parameter's own unit, perhaps beyond the range;
        // convertTo0to1 clamps it and maps it to 0 to 1. In a linear range of 0 to 4, "2" gives
        // 0.5.
        return convertTo0to1 (valueFromText (text));
    }

    const std::function<float (const juce::String&)> valueFromText;
};

class C final : public juce::AudioParameterChoice, public ValueTextCheck
{
public:
    C (const juce::ParameterID& id, const juce::String& displayName, const juce::StringArray& choiceTexts,
       int defaultIndex)
        : C (id, displayName, choiceTexts, defaultIndex, paramtext::choiceAttrsFor (choiceTexts))
    {
    }
    ~C() override = default;

    bool textHoldsValue (const juce::String& text) const override { return paramtext::choiceTextHoldsValue (choices, text); }

private:
    C (const juce::ParameterID& id, const juce::String& displayName, const juce::StringArray& choiceTexts, int defaultIndex,
       const juce::AudioParameterChoiceAttributes& attributes)
        : juce::AudioParameterChoice (id, displayName, choiceTexts, defaultIndex, attributes),
          indexFromText (attributes.getValueFromStringFunction())
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        if (! textHoldsValue (text))
            return currentValueOf (*this);
        // The index arrives clamped to the list, then becomes a place in it: with five choices,
        // index 2 gives 0.5.
        return convertTo0to1 (static_cast<float> (indexFromText (text)));
    }

    const std::function<int (const juce::String&)> indexFromText;
};

class B final : public juce::AudioParameterBool, public ValueTextCheck
{
public:
    B (const juce::ParameterID& id, const juce::String& displayName, bool defaultValue)
        : B (id, displayName, defaultValue, paramtext::boolAttrs())
    {
    }
    ~B() override = default;

    bool textHoldsValue (const juce::String& text) const override { return paramtext::boolTextHoldsValue (text); }

private:
    B (const juce::ParameterID& id, const juce::String& displayName, bool defaultValue, const juce::AudioParameterBoolAttributes& attributes)
        : juce::AudioParameterBool (id, displayName, defaultValue, attributes), stateFromText (attributes.getValueFromStringFunction())
    {
    }

    float getValueForText (const juce::String& text) const override
    {
        if (! textHoldsValue (text))
            return currentValueOf (*this);
        // "off" and "no" start with no digits and so read as 0, which is false; "2" is true.
        return stateFromText (text) ? 1.0f : 0.0f;
    }

    const std::function<bool (const juce::String&)> stateFromText;
};

using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

juce::NormalisableRange<float> rangeOf (const params::Parameter& row)
{
    switch (row.shape)
    {
        case params::Shape::linear: return { row.start, row.end, 0.0f, 1.0f, false };
        // An interval of 1 snaps values to whole steps counted from start.
        case params::Shape::stepped: return { row.start, row.end, 1.0f, 1.0f, false };
        case params::Shape::centred: return skewedRange (row.start, row.end);
        case params::Shape::skewed: return { row.start, row.end, 0.0f, row.skew, false };
    }
    // Reached by a shape that no case handles: the default range, 0 to 1.
    return {};
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const params::Parameter& row)
{
    const juce::ParameterID id { row.id, row.versionHint };
    // String's plain char constructor expects ASCII, so the name is marked as UTF-8.
    const auto name = juce::String (juce::CharPointer_UTF8 (row.name));

    switch (row.kind)
    {
        // For a choice the row's default is an index held as a float; the cast drops any fraction.
        case params::Kind::choice: return std::make_unique<C> (id, name, choices::listFor (row.choices), static_cast<int> (row.defaultValue));
        case params::Kind::toggle: return std::make_unique<B> (id, name, row.defaultValue > 0.5f);
        case params::Kind::real: break;
    }
    return std::make_unique<P> (row, rangeOf (row));
}
} // namespace

juce::NormalisableRange<float> skewedRange (float start, float end)
{
    // Used when either end is zero or negative, where the geometric mean gives no usable middle.
    // Below 1, it gives low values more of the travel.
    float skew = 0.4f;
    // The range maps a place p to the fraction p^(1/skew), so this solves for the mean at 0.5. For
    // 1 to 100 the mean is 10, its fraction 9/99, and the skew about 0.29. start must lie below
    // end.
    if (start > 0.0f && end > 0.0f)
        skew = std::log (0.5f) / std::log ((std::sqrt (start * end) - start) / (end - start));
    return { start, end, 0.0f, skew, false };
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    ParameterList parameters;
    parameters.reserve (params::table.size());
    for (const auto& row : params::table)
        parameters.push_back (makeParameter (row));

    // The layout moves the pointers out and takes ownership, leaving null ones in the vector.
    return { parameters.begin(), parameters.end() };
}
} // namespace quarlow
