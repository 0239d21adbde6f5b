#include "ParameterLayout.h"
#include "ParameterChoices.h"
#include "ParameterText.h"

#include "parameters/ParameterTable.h"

#include <cmath>
#include <memory>
#include <vector>

namespace quarlow
{
namespace
{
// Thin wrappers over the framework's parameter classes that install the synth's own text
// conversions and attributes; they change nothing else.
class P final : public juce::AudioParameterFloat
{
public:
    P (const params::Parameter& row, juce::NormalisableRange<float> valueRange)
        : juce::AudioParameterFloat (juce::ParameterID { row.id, row.versionHint }, juce::String (juce::CharPointer_UTF8 (row.name)),
                                     valueRange, row.defaultValue, paramtext::floatAttrsFor (row, valueRange))
    {
    }
    ~P() override = default;
};

class C final : public juce::AudioParameterChoice
{
public:
    C (const juce::ParameterID& id, const juce::String& displayName, const juce::StringArray& choiceTexts,
       int defaultIndex)
        : juce::AudioParameterChoice (id, displayName, choiceTexts, defaultIndex, paramtext::choiceAttrsFor (choiceTexts))
    {
    }
    ~C() override = default;
};

class B final : public juce::AudioParameterBool
{
public:
    B (const juce::ParameterID& id, const juce::String& displayName, bool defaultValue)
        : juce::AudioParameterBool (id, displayName, defaultValue, paramtext::boolAttrs())
    {
    }
    ~B() override = default;
};

using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

juce::NormalisableRange<float> rangeOf (const params::Parameter& row)
{
    switch (row.shape)
    {
        case params::Shape::linear: return { row.start, row.end, 0.0f, 1.0f, false };
        case params::Shape::stepped: return { row.start, row.end, 1.0f, 1.0f, false };
        case params::Shape::centred: return skewedRange (row.start, row.end);
        case params::Shape::skewed: return { row.start, row.end, 0.0f, row.skew, false };
    }
    return {};
}

std::unique_ptr<juce::RangedAudioParameter> makeParameter (const params::Parameter& row)
{
    const juce::ParameterID id { row.id, row.versionHint };
    const auto name = juce::String (juce::CharPointer_UTF8 (row.name));

    switch (row.kind)
    {
        case params::Kind::choice: return std::make_unique<C> (id, name, choices::listFor (row.choices), static_cast<int> (row.defaultValue));
        case params::Kind::toggle: return std::make_unique<B> (id, name, row.defaultValue > 0.5f);
        case params::Kind::real: break;
    }
    return std::make_unique<P> (row, rangeOf (row));
}
} // namespace

juce::NormalisableRange<float> skewedRange (float start, float end)
{
    float skew = 0.4f;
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

    return { parameters.begin(), parameters.end() };
}
} // namespace quarlow
