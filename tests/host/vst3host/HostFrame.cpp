#include "HostFrame.h"

namespace quarlow::vst3_host
{
using namespace Steinberg;

tresult PLUGIN_API HostFrame::resizeView (IPlugView* view, ViewRect* newSize)
{
    if (view == nullptr || newSize == nullptr)
        return kInvalidArgument;
    if (resize)
        resize (newSize->getWidth(), newSize->getHeight());
    // As hosts do: the view hears the size its window now has.
    return view->onSize (newSize);
}

tresult HostFrame::queryOtherInterface (const TUID iid, void** object)
{
    if (runLoop != nullptr && FUnknownPrivate::iidEqual (iid, Linux::IRunLoop::iid))
    {
        runLoop->addRef();
        *object = runLoop.get();
        return kResultOk;
    }
    *object = nullptr;
    return kNoInterface;
}
} // namespace quarlow::vst3_host
