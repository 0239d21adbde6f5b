#pragma once

#include <atomic>

namespace quarlow
{
// Offered by a processor whose audio code reads each parameter's plain value from an atomic of
// its own (the parameter tree's raw value) instead of from the parameter object. The tree moves
// that atomic only from its listener callback, which runs under the parameter's listener lock;
// a plug-in wrapper applying a host value on the audio thread writes the atomic directly and
// leaves the listeners to the main thread.
class RawParameterValueAccess
{
public:
    virtual ~RawParameterValueAccess() = default;

    // The atomic that parameter `index` (as in getParameters()) is read from, in plain units, or
    // nullptr when it has none. Valid for the processor's lifetime.
    virtual std::atomic<float>* getRawValueOfParameter (int index) const noexcept = 0;
};
} // namespace quarlow
