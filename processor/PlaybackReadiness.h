#pragma once

namespace quarlow
{
// Offered by a processor that can refuse a preparation (a sample rate it does not run at, buffers
// it cannot get). While refused it plays silence; a plug-in wrapper that can tell its host "not
// now" asks here after preparing.
class PlaybackReadiness
{
public:
    virtual ~PlaybackReadiness() = default;

    // True once the latest prepareToPlay succeeded. Any thread.
    virtual bool isReadyToPlay() const noexcept = 0;
};
} // namespace quarlow
