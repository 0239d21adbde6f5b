/*
 * Puts the questions, prompts and notices of the preset actions on screen, handing each to a
 * widget or to JUCE's file chooser. Answers come back through the callbacks passed in; no method
 * returns one.
 */
#include "PresetDialogs.h"

#include "ui/views/UserPresetFiles.h"

#include <memory>

namespace quarlow::ui
{
void WidgetPresetDialogs::confirm (tessik::widgets::ConfirmDialog::Config config, std::function<void()> onConfirm,
                                   std::function<void()> onAlternative)
{
    tessik::widgets::ConfirmDialog::show (parent, std::move (config), std::move (onConfirm), {}, std::move (onAlternative));
}

void WidgetPresetDialogs::promptName (tessik::widgets::NamePromptDialog::Config config, std::function<void (juce::String)> onAccept)
{
    tessik::widgets::NamePromptDialog::show (parent, std::move (config), std::move (onAccept));
}

void WidgetPresetDialogs::toast (const juce::String& text, tessik::widgets::Toast::Tone tone)
{
    tessik::widgets::Toast::show (toastParent, text, tone, 1600);
}

void WidgetPresetDialogs::inform (const juce::String& title, const juce::String& message)
{
    // Uses the question dialog as a notice: its callback is empty, so closing it leads to nothing
    // further.
    tessik::widgets::ConfirmDialog::Config config;
    config.title = title;
    config.message = message;
    config.confirmLabel = "OK";
    config.cancelLabel = {};
    tessik::widgets::ConfirmDialog::show (parent, std::move (config), {});
}

void WidgetPresetDialogs::choosePresetFile (const juce::File& folder, std::function<void (juce::File)> onChosen)
{
    // The chooser lives in its own callback until that has run.
    auto chooser = std::make_shared<juce::FileChooser> ("Load Quarlow preset", folder, views::presetFilePatterns(), true);
    // launchAsync returns at once, so the choice must be taken up in the callback and not after
    // this call.
    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [chooser, onChosen = std::move (onChosen)] (const juce::FileChooser& fc)
                          {
                              // Also runs when the user cancels; getResult then gives an empty
                              // File, which the receiver has to expect.
                              if (onChosen)
                                  onChosen (fc.getResult());
                          });
}
} // namespace quarlow::ui
