#pragma once

#include "tessik/widgets/Toast.h"
#include "ui/Editor.h"

namespace quarlow::test
{
// The toasts saying the text that lie within the editor: one placed before the editor had its
// size is never seen.
inline int toastsSaying (quarlow::ui::Editor& editor, const juce::String& text)
{
    int count = 0;
    for (auto* child : editor.getChildren())
        if (auto* toast = dynamic_cast<tessik::widgets::Toast*> (child);
            toast != nullptr && toast->getText() == text && editor.getLocalBounds().contains (toast->getBounds()))
            ++count;
    return count;
}
} // namespace quarlow::test
