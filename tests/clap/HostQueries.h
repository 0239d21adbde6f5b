#pragma once

#include "MemoryStreams.h"
#include "PluginUnderTest.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace quarlow::clap_test
{
// Every parameter's info, in the plug-in's order; throws when the plug-in refuses an index it
// counted.
inline std::vector<clap_param_info_t> parameterInfos (const PluginUnderTest& p)
{
    std::vector<clap_param_info_t> infos (p.params->count (p.plugin));
    for (std::uint32_t i = 0; i < infos.size(); ++i)
        if (! p.params->get_info (p.plugin, i, &infos[i]))
            throw std::runtime_error ("get_info refused index " + std::to_string (i));
    return infos;
}

// The state as a host saves it, into memory; a refusal fails the test.
inline std::vector<std::uint8_t> saveState (const PluginUnderTest& p)
{
    MemoryOutputStream out;
    EXPECT_TRUE (p.state->save (p.plugin, out.get()));
    return out.bytes;
}

// Loads those bytes as a host does; false when the plug-in refuses them.
inline bool loadState (const PluginUnderTest& p, std::vector<std::uint8_t> bytes)
{
    MemoryInputStream in (std::move (bytes));
    return p.state->load (p.plugin, in.get());
}
} // namespace quarlow::clap_test
