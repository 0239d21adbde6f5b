#pragma once

namespace quarlow
{
// Offered by a processor that can tell whether the state it was handed was loaded. The framework's
// setStateInformation answers nothing, so a plug-in wrapper that must answer its host would have
// to read the bytes a second time (and save the processor's own state to compare with) to know.
class CheckedStateLoad
{
public:
    virtual ~CheckedStateLoad() = default;

    // As setStateInformation; true when the bytes were a state of this processor and it now
    // holds it, false when they changed nothing.
    virtual bool loadStateInformation (const void* data, int sizeInBytes) = 0;
};
} // namespace quarlow
