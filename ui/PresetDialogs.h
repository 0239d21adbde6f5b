#pragma once

#include "tessik/widgets/ConfirmDialog.h"
#include "tessik/widgets/NamePromptDialog.h"
#include "tessik/widgets/Toast.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarlow::ui
{
// The questions and notices the preset actions put to the user. The editor shows them with the
// widget library over itself; tests answer them directly.
class PresetDialogs
{
public:
    virtual ~PresetDialogs() = default;
    virtual void confirm (tessik::widgets::ConfirmDialog::Config config, std::function<void()> onConfirm,
                          std::function<void()> onAlternative) = 0;
    virtual void promptName (tessik::widgets::NamePromptDialog::Config config, std::function<void (juce::String)> onAccept) = 0;
    virtual void toast (const juce::String& text, tessik::widgets::Toast::Tone tone) = 0;
    // A notice too long for a toast (a failure with its cause and folder), closed with "OK".
    virtual void inform (const juce::String& title, const juce::String& message) = 0;
    // Lets the user pick a preset file in the folder; the callback gets the file, or none.
    virtual void choosePresetFile (const juce::File& folder, std::function<void (juce::File)> onChosen) = 0;
};

// The dialogs, toasts and file chooser of the widget library and the framework. The dialogs open
// over the editor's scaled content, so that they grow and shrink with the rest of the window;
// the toasts stand over the editor itself.
class WidgetPresetDialogs final : public PresetDialogs
{
public:
    WidgetPresetDialogs (juce::Component& dialogOwner, juce::Component& toastOwner) : parent (dialogOwner), toastParent (toastOwner) {}

    void confirm (tessik::widgets::ConfirmDialog::Config config, std::function<void()> onConfirm,
                  std::function<void()> onAlternative) override;
    void promptName (tessik::widgets::NamePromptDialog::Config config, std::function<void (juce::String)> onAccept) override;
    void toast (const juce::String& text, tessik::widgets::Toast::Tone tone) override;
    void inform (const juce::String& title, const juce::String& message) override;
    void choosePresetFile (const juce::File& folder, std::function<void (juce::File)> onChosen) override;

private:
    juce::Component& parent;
    juce::Component& toastParent;
};
} // namespace quarlow::ui
