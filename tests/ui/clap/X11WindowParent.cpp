// The framework's window-system internals, which its public headers leave out without this; the
// file compiles outside the precompiled header and the batches for that reason.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include "X11WindowParent.h"

namespace quarlow::clap_test
{
unsigned long xParentOf (void* windowHandle)
{
    auto* windowSystem = juce::XWindowSystem::getInstanceWithoutCreating();
    if (windowHandle == nullptr || windowSystem == nullptr || windowSystem->getDisplay() == nullptr)
        return 0;
    auto& x = *juce::X11Symbols::getInstance();
    const juce::XWindowSystemUtilities::ScopedXLock lock;
    ::Window root = 0, parent = 0;
    ::Window* children = nullptr;
    unsigned int numChildren = 0;
    // The query goes down the framework's own connection, after every request it has sent.
    if (x.xQueryTree (windowSystem->getDisplay(), static_cast<::Window> (reinterpret_cast<juce::pointer_sized_uint> (windowHandle)),
                      &root, &parent, &children, &numChildren) == 0)
        return 0;
    if (children != nullptr)
        x.xFree (children);
    return static_cast<unsigned long> (parent);
}
} // namespace quarlow::clap_test
