#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tessik::widgets
{
// A modal confirmation over a component: title, message, confirm, optional alternative and
// cancel buttons, an optional warning sign and an optional checkbox. show returns at once; one of
// the callbacks runs later, at most once, after the dialog has started to close.
namespace ConfirmDialog
{
// The kinds of dialog (Config::kind).
inline constexpr int plainKind = 0;
inline constexpr int destructiveKind = 1; // with a warning sign

struct Config
{
    juce::String title;
    juce::String message;
    juce::String confirmLabel { "Confirm" };
    juce::String alternativeLabel;
    juce::String cancelLabel { "Cancel" }; // empty: a notice with the confirm button alone
    int kind = plainKind;
    juce::String checkboxText;
    bool checkboxInitiallyOn = false;
    std::function<void (bool)> onCheckboxResult; // the checkbox state, reported only on confirm
};

void show (juce::Component& parent, Config config, std::function<void()> onConfirm, std::function<void()> onCancel = {},
           std::function<void()> onAlternative = {});

// The number of confirmation dialogs open now.
int numOpen();
} // namespace ConfirmDialog
} // namespace tessik::widgets
