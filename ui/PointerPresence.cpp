/*
 * Turns the enter and leave events of a component and its children into one inside flag, and calls
 * back only when that flag flips.
 */
#include "PointerPresence.h"

namespace quarlow::ui
{
PointerPresence::PointerPresence (juce::Component& c, std::function<void (bool)> callback)
    : watched (c), onChange (std::move (callback))
{
    watched.addMouseListener (this, true);
}

PointerPresence::~PointerPresence()
{
    cancelPendingUpdate();
    watched.removeMouseListener (this);
}

void PointerPresence::mouseEnter (const juce::MouseEvent&)
{
    // Drops a leave still waiting, so going from child to child never reports false.
    cancelPendingUpdate();
    set (true);
}

void PointerPresence::mouseExit (const juce::MouseEvent&)
{
    triggerAsyncUpdate();
}

void PointerPresence::handleAsyncUpdate()
{
    set (watched.isMouseOver (true));
}

void PointerPresence::set (bool nowInside)
{
    if (nowInside == inside)
        return;
    inside = nowInside;
    if (onChange)
        onChange (inside);
}
} // namespace quarlow::ui
