/*
 * Opens the plug-in's editor in the constructor, one step after another. A step that fails writes
 * its reason to whyNot and returns, and view is assigned only after the attach succeeds, so
 * isOpen() is true only for a fully attached editor. close() undoes whatever was reached and may
 * run twice, since it tests or resets each member it uses.
 */
#include "EmbeddedEditor.h"

#include "HostFrame.h"
#include "PluginInstance.h"
#include "RunLoop.h"

#include "pluginterfaces/vst/ivsteditcontroller.h"

namespace quarlow::vst3_host
{
using namespace Steinberg;

EmbeddedEditor::EmbeddedEditor (PluginInstance& instance, HostDisplay& display, EventLoop& loop, Linux::IRunLoop* runLoop,
                                bool windowKeepsFocus)
{
    auto* controller = instance.editController();
    if (controller == nullptr)
    {
        whyNot = "the instance has no controller";
        return;
    }
    // createView hands over a reference already counted; false makes the smart pointer take it
    // without adding another.
    auto made = IPtr<IPlugView> (controller->createView (Vst::ViewType::kEditor), false);
    if (made == nullptr || made->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        whyNot = "the controller made no editor for an X window";
        return;
    }
    frame = IPtr<HostFrame> (new HostFrame (runLoop, [this] (int width, int height) {
                                 if (hostWindow != nullptr)
                                     hostWindow->resize (width, height);
                             }),
                             false);
    made->setFrame (frame);
    ViewRect size {};
    if (made->getSize (&size) != kResultOk || size.getWidth() <= 0 || size.getHeight() <= 0)
    {
        whyNot = "the editor gives no size";
        return;
    }
    hostWindow = std::make_unique<HostWindow> (display, size.getWidth(), size.getHeight(), windowKeepsFocus);
    hostWindow->show();
    // The map notice reaches hostWindow only through the display's events, so the loop has to run
    // here.
    if (! loop.runUntil ([this] { return hostWindow->isMapped(); }))
    {
        whyNot = "the host's window never came up";
        return;
    }
    if (made->attached (reinterpret_cast<void*> (hostWindow->handle()), kPlatformTypeX11EmbedWindowID) != kResultTrue)
    {
        whyNot = "the editor did not attach to the host's window";
        return;
    }
    view = made;
}

EmbeddedEditor::~EmbeddedEditor()
{
    close();
}

void EmbeddedEditor::close (Closing order)
{
    if (view != nullptr)
    {
        if (order == Closing::frameClearedFirst)
            view->setFrame (nullptr);
        view->removed();
        view->setFrame (nullptr);
        view = nullptr;
    }
    // The plug-in may still hold the frame, whose callback captures this object; detaching drops
    // that callback before the window goes.
    if (frame != nullptr)
        frame->detach();
    frame = nullptr;
    hostWindow.reset();
}
} // namespace quarlow::vst3_host
