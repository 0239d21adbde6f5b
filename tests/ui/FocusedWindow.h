#pragma once

#include "UiTestSupport.h"
#include "ui/display/PendingDisplayEvents.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::test
{
// Puts the window on the desktop at that size (when it is not there yet), as plug-in hosts hold
// an editor, and waits until its peer has the keyboard focus and the window has heard of it. A
// window told late would, on hearing it, take the focus back from whatever a test gave it to in
// the meantime. False when it never gets it (no window manager?).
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
                                  if (peer == nullptr)
                                      return false;
                                  if (! peer->isFocused())
                                  {
                                      peer->grabFocus();
                                      return false;
                                  }
                                  handlePendingDisplayEvents();
                                  return window.getPeer() == peer && peer->isFocused();
                              });
}
} // namespace quarlow::test
