#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::test
{
// Every descendant of root of type T, depth first in child order.
template <typename T>
void findAll (juce::Component& root, std::vector<T*>& found)
{
    for (auto* child : root.getChildren())
    {
        if (auto* t = dynamic_cast<T*> (child))
            found.push_back (t);
        findAll (*child, found);
    }
}

template <typename T>
std::vector<T*> findAll (juce::Component& root)
{
    std::vector<T*> found;
    findAll (root, found);
    return found;
}

// The showing window of type T on the desktop (a dialog, a chooser), the last opened first; null
// when none shows.
template <typename T>
T* findShowingOnDesktop()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = desktop.getNumComponents(); --i >= 0;)
        if (auto* t = dynamic_cast<T*> (desktop.getComponent (i)); t != nullptr && t->isShowing())
            return t;
    return nullptr;
}

// The button with this text among root's descendants, or null.
inline juce::Button* findButton (juce::Component& root, const juce::String& text)
{
    for (auto* button : findAll<juce::Button> (root))
        if (button->getButtonText() == text)
            return button;
    return nullptr;
}
} // namespace quarlow::test
