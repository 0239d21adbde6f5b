#pragma once

// The X window that a window of the framework sits in, as the X server sees it: where a host's
// window really holds the plug-in's, whatever the framework's own bookkeeping says.
namespace quarlow::clap_test
{
// windowHandle: a component's getWindowHandle(). 0 when there is no display or no such window.
unsigned long xParentOf (void* windowHandle);
} // namespace quarlow::clap_test
