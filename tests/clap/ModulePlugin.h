#pragma once

#include "AudioMeasures.h"
#include "ClapModule.h"
#include "PluginUnderTest.h"
#include "TestHost.h"

#include <cstdint>

namespace quarlow::clap_test
{
// One instance from the loaded module's factory, as a host holds it: the module's entry open for
// as long as the instance lives, the host it was made for, and an output to render into.
struct ModulePlugin
{
    EntryScope scope;
    TestHost host;
    PluginUnderTest plugin { scope.factory(), host };
    StereoOutput output;
};

// The same instance playing at 48 kHz, with the latency it reports, so that a test can look for a
// note where it sounds rather than where it was sent.
struct PlayingModulePlugin : ModulePlugin
{
    static constexpr double rate = 48000.0;

    void start (std::uint32_t maxFrames)
    {
        plugin.start (rate, maxFrames);
        latency = plugin.latency->get (plugin.plugin);
    }

    // Renders blocks until about the given time has passed, returning the last block's peak.
    float runFor (double seconds, std::uint32_t block = 512)
    {
        float peak = 0.0f;
        for (double t = 0.0; t < seconds; t += block / rate)
        {
            plugin.process (output, block);
            peak = peakOf (output.left, 0, block);
        }
        return peak;
    }

    std::uint32_t latency = 0;
};
} // namespace quarlow::clap_test
