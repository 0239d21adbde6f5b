#pragma once

#include "HostWindow.h"

#include "pluginterfaces/base/smartpointer.h"
#include "pluginterfaces/gui/iplugview.h"

#include <memory>
#include <string>

namespace quarlow::vst3_host
{
class EventLoop;
class HostFrame;
class PluginInstance;

// A plug-in's editor in a window of the host's, opened as a host opens it: the controller makes
// the view, the view gets a frame that leads to the given run loop, the host's window comes up at
// the view's size and the view is attached into it by the window's X id.
class EmbeddedEditor
{
public:
    EmbeddedEditor (PluginInstance& instance, HostDisplay& display, EventLoop& loop, Steinberg::Linux::IRunLoop* runLoop,
                    bool windowKeepsFocus = false);
    // Closed as below, if not yet.
    ~EmbeddedEditor();

    bool isOpen() const noexcept { return view != nullptr; }
    const std::string& failure() const noexcept { return whyNot; }
    Steinberg::IPlugView& plugView() const { return *view; }
    HostWindow& window() const { return *hostWindow; }

    // The orders in which hosts close an editor: the view told it is removed and then given no
    // frame, or the frame cleared first.
    enum class Closing
    {
        viewRemovedFirst,
        frameClearedFirst
    };
    // The view removed and released, then the host's window destroyed.
    void close (Closing order = Closing::viewRemovedFirst);

    EmbeddedEditor (const EmbeddedEditor&) = delete;
    EmbeddedEditor& operator= (const EmbeddedEditor&) = delete;

private:
    Steinberg::IPtr<Steinberg::IPlugView> view;
    Steinberg::IPtr<HostFrame> frame;
    std::unique_ptr<HostWindow> hostWindow;
    std::string whyNot;
};
} // namespace quarlow::vst3_host
