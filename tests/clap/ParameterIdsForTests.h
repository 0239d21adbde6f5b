#pragma once

#include <cstdint>
#include <string>

namespace quarlow::clap_test
{
// A parameter's CLAP id worked out independently of the plug-in: h = 31 h + code point with
// 32-bit wrap-around, over the id's characters (all ASCII here).
inline std::uint32_t expectedClapId (const std::string& parameterId)
{
    std::uint32_t h = 0;
    for (const char c : parameterId)
        h = 31u * h + static_cast<unsigned char> (c);
    return h;
}
} // namespace quarlow::clap_test
