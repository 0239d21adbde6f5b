#pragma once

#include "HostObject.h"

#include "pluginterfaces/base/ibstream.h"

#include <vector>

namespace quarlow::vst3_host
{
// A stream in memory that the host hands a plug-in to write a state into or read one from. Lives
// on the stack of the host's call: the plug-in holds no reference past the call.
class MemoryStream final : public HostObject<Steinberg::IBStream>
{
public:
    MemoryStream() = default;
    ~MemoryStream() override = default;

    Steinberg::tresult PLUGIN_API read (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesRead) override;
    Steinberg::tresult PLUGIN_API write (void* buffer, Steinberg::int32 numBytes, Steinberg::int32* numBytesWritten) override;
    Steinberg::tresult PLUGIN_API seek (Steinberg::int64 pos, Steinberg::int32 mode, Steinberg::int64* result) override;
    Steinberg::tresult PLUGIN_API tell (Steinberg::int64* pos) override;

    void rewind() noexcept { position = 0; }
    const std::vector<unsigned char>& bytes() const noexcept { return data; }

private:
    std::vector<unsigned char> data;
    std::size_t position = 0;
};
} // namespace quarlow::vst3_host
