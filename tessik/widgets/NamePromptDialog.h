#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessik::widgets
{
// A modal prompt for a name: title, optional message, a one-line field and confirm and cancel
// buttons. The name is accepted only when it is not blank, and reported trimmed.
namespace NamePromptDialog
{
struct Config
{
    juce::String title;
    juce::String message;
    juce::String initialText;
    juce::String confirmLabel { "Save" };
    juce::String cancelLabel { "Cancel" };
    juce::String panelTitle { "Name prompt dialog" };
};

void show (juce::Component& parent, Config config, std::function<void (juce::String)> onAccept, std::function<void()> onCancel = {});

// The number of name prompts open now.
int numOpen();
} // namespace NamePromptDialog
} // namespace tessik::widgets
