#pragma once

#include "UiTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::test
{
// Puts the window on the desktop at that size (when it is not there yet), as plug-in hosts hold
// an editor, and waits until its peer has the keyboard focus. False when it never gets it (no
// window manager?).
inline bool showFocusedWindow (juce::Component& window, int width, int height)
{
    if (! window.isOnDesktop())
    {
        window.setSize (width, height);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        window.toFront (true);
    }
    return pumpMessagesUntil ([&window]
                              {
                                  auto* peer = window.getPeer();
                                  if (peer != nullptr && ! peer->isFocused())
                                      peer->grabFocus();
                                  return peer != nullptr && peer->isFocused();
                              },
                              5000);
}
} // namespace quarlow::test
