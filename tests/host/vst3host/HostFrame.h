#pragma once

#include "HostObject.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <functional>

namespace quarlow::vst3_host
{
// The frame a host gives a plug-in's view: it answers the view's requests to resize, and is how
// the view finds the host's run loop (the frame answers for IRunLoop).
class HostFrame final : public HostObject<Steinberg::IPlugFrame>
{
public:
    using Resize = std::function<void (int width, int height)>;
    HostFrame (Steinberg::Linux::IRunLoop* runLoop, Resize resize) : runLoop (runLoop), resize (std::move (resize)) {}

    Steinberg::tresult PLUGIN_API resizeView (Steinberg::IPlugView* view, Steinberg::ViewRect* newSize) override;

    // The host's window is going: the frame passes no more requests on.
    void detach() { resize = nullptr; }

private:
    Steinberg::tresult queryOtherInterface (const Steinberg::TUID iid, void** object) override;

    Steinberg::IPtr<Steinberg::Linux::IRunLoop> runLoop;
    Resize resize;
};
} // namespace quarlow::vst3_host
