/*
 * Looks up parameters by id and converts between their own units and the normalised 0 to 1 range
 * that the host sees. Both setters end in writeInOneGesture, which clamps the value and brackets
 * the write so that the host takes it as one change.
 */
#include "ParameterAccess.h"

#include <cmath>

namespace quarlow::ui
{
namespace
{
void writeInOneGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
    parameter.endChangeGesture();
}
} // namespace

int choiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id)))
        return choice->getIndex();
    return -1;
}

float getParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (auto* parameter = tree.getParameter (id))
        return parameter->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, parameter->getValue()));
    return 0.0f;
}

float rawParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    if (auto* value = tree.getRawParameterValue (id))
        return value->load();
    return 0.0f;
}

void setChoiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& id, int index)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
    // Fewer than two entries would make the division below divide by zero. An unchanged index
    // returns before any gesture reaches the host.
    if (choice == nullptr || choice->choices.size() < 2 || choiceIndex (tree, id) == index)
        return;
    // Spreads the indices evenly over 0 to 1: index 2 of 5 entries becomes 2 / 4 = 0.5. An index
    // past the end is clamped to the last entry.
    writeInOneGesture (*choice, static_cast<float> (index) / static_cast<float> (choice->choices.size() - 1));
}

void setParameterValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float value)
{
    // A value that is no number would reach the host and the sound as one.
    if (auto* parameter = tree.getParameter (id); parameter != nullptr && std::isfinite (value))
    {
        const auto& range = parameter->getNormalisableRange();
        // Snapping works in the parameter's own units, so it must come before the conversion.
        writeInOneGesture (*parameter, parameter->convertTo0to1 (range.snapToLegalValue (value)));
    }
}
} // namespace quarlow::ui
