#pragma once

#include "PluginUnderTest.h"
#include "TestHost.h"
#include "clap/ClapJuceWrapper.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

#include <memory>

namespace quarlow::clap_test
{
// A processor in the wrapper built into the test program (the module's own sources), held by a
// host as the loaded module's plug-in is, with the processor still in the test's reach.
template <typename Processor>
struct Wrapped
{
    explicit Wrapped (std::unique_ptr<Processor> owned, HostOptions options = {})
        : host (options), processor (owned.get())
    {
        // The plug-in record owns the wrapper: destroying the plug-in deletes it.
        auto* wrapper = new ClapJuceWrapper (host.host(), std::move (owned));
        plugin = std::make_unique<PluginUnderTest> (wrapper->clapPlugin(), host);
    }

    clap_id idOf (const juce::AudioProcessorParameter& parameter) const
    {
        return static_cast<clap_id> (dynamic_cast<const juce::HostedAudioProcessorParameter&> (parameter).getParameterID().hashCode());
    }

    TestHost host;
    Processor* processor;
    std::unique_ptr<PluginUnderTest> plugin;
};

// A test with one processor of its own in the wrapper, the host holding it, and an output to render into.
template <typename Processor>
struct WrappedTest : public testing::Test
{
    Wrapped<Processor> wrapped { std::make_unique<Processor>() };
    Processor& processor = *wrapped.processor;
    PluginUnderTest& plugin = *wrapped.plugin;
    StereoOutput output;
};
} // namespace quarlow::clap_test
