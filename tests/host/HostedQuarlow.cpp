/*
 * Finds the built bundle, makes instances of it through the framework's VST3 hosting, and gives
 * tests the steps of a host: look a parameter up by its shown name, set it from text, let the
 * change through, and inspect the rendered samples. Lookups and settings by name work on the list
 * without the wrapper's parameters, so those can neither be found nor changed by name here.
 */
#include "HostedQuarlow.h"

#include "support/MessagePump.h"

#include <cmath>
#include <limits>
#include <sstream>

namespace quarlow::host
{
namespace
{
// Goes by the shown name: "Bypass" and "Program" have to match whole, the controllers by their
// prefix alone.
bool isWrapperParameter (juce::AudioProcessorParameter* parameter)
{
    const auto name = parameter->getName (64);
    return name == "Bypass" || name == "Program" || name.startsWith ("MIDI CC ");
}
} // namespace

juce::File vst3Bundle()
{
    // <bundle>/Contents/x86_64-linux/Quarlow.so
    return juce::File (QUARLOW_VST3_BINARY).getParentDirectory().getParentDirectory().getParentDirectory();
}

std::unique_ptr<juce::AudioPluginInstance> loadVst3 (double sampleRate, int blockSize, juce::String* error)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> types;
    format.findAllTypesForFile (types, vst3Bundle().getFullPathName());
    // With no type found the caller's error text stays as it was; only an attempt to create an
    // instance writes to it.
    if (types.isEmpty())
        return {};

    juce::String message;
    auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, message);
    if (error != nullptr)
        *error = message;
    return instance;
}

std::unique_ptr<juce::AudioPluginInstance> loadPreparedVst3 (double sampleRate, int blockSize)
{
    auto instance = loadVst3 (sampleRate, blockSize);
    if (instance != nullptr)
        instance->prepareToPlay (sampleRate, blockSize);
    return instance;
}

juce::Array<juce::AudioProcessorParameter*> synthParameters (juce::AudioPluginInstance& instance)
{
    juce::Array<juce::AudioProcessorParameter*> result;
    for (auto* parameter : instance.getParameters())
        if (! isWrapperParameter (parameter))
            result.add (parameter);
    return result;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& instance, const juce::String& name)
{
    for (auto* parameter : synthParameters (instance))
        if (parameter->getName (128) == name)
            return parameter;
    return nullptr;
}

void setParameterText (juce::AudioPluginInstance& instance, const juce::String& name, const juce::String& text)
{
    // A name that matches nothing changes nothing and reports nothing, so a test should look the
    // parameter up or check its shown text as well.
    if (auto* parameter = findParameter (instance, name))
        parameter->setValueNotifyingHost (parameter->getValueForText (text));
}

void settle (juce::AudioPluginInstance& instance, int blockSize)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    for (int b = 0; b < 2; ++b)
    {
        buffer.clear();
        instance.processBlock (buffer, midi);
    }
    test::pumpUntilIdle();
    test::pumpPostedMessages();
}

std::string findBadSample (const juce::AudioBuffer<float>& buffer, int numSamples)
{
    // A negative count, the default, means the whole buffer.
    const int n = numSamples < 0 ? buffer.getNumSamples() : numSamples;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        for (int i = 0; i < n; ++i)
        {
            const float x = buffer.getSample (ch, i);
            // For example 1e-40 is reported, being below the smallest normal float of about
            // 1.18e-38, while an exact 0 is not.
            if (! std::isfinite (x) || (x != 0.0f && std::abs (x) < std::numeric_limits<float>::min()))
            {
                std::ostringstream text;
                text << "sample " << i << " of channel " << ch << " is " << x;
                return text.str();
            }
        }
    return {};
}

float peak (const juce::AudioBuffer<float>& buffer)
{
    float result = 0.0f;
    for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
        result = std::max (result, buffer.getMagnitude (ch, 0, buffer.getNumSamples()));
    return result;
}
} // namespace quarlow::host
