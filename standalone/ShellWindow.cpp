#include "ShellWindow.h"

#include "ui/Editor.h"

namespace quarlow::standalone
{
ShellWindow::ShellWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, background, settings, false)
{
}

ShellWindow::~ShellWindow() = default;

juce::PopupMenu ShellWindow::buildOptionsMenu() const
{
    juce::PopupMenu menu;
    menu.addItem (audioSettings, TRANS ("Audio/MIDI Settings..."));
    menu.addSeparator();
    menu.addItem (saveState, TRANS ("Save current state..."));
    menu.addItem (loadState, TRANS ("Load a saved state..."));
    menu.addSeparator();
    menu.addItem (resetState, TRANS ("Reset to default state"));
    return menu;
}

void ShellWindow::buttonClicked (juce::Button* options)
{
    juce::Component::SafePointer<ShellWindow> weak (this);
    // Below the button rather than under the pointer: the button opens the menu on the press, and
    // a release that came late (a busy start) picked whatever item lay under the pointer.
    buildOptionsMenu().showMenuAsync (juce::PopupMenu::Options().withTargetComponent (options), [weak] (int item)
                                      {
                                          if (auto* window = weak.getComponent())
                                              window->chooseOption (item);
                                      });
}

void ShellWindow::chooseOption (int item)
{
    // The items that replace the sound ask first; the framework's own handling takes the rest.
    switch (item)
    {
        case loadState: replaceSoundAfterCheck ([] (ShellWindow& window) { window.pluginHolder->askUserToLoadState(); }); break;
        case resetState: replaceSoundAfterCheck ([] (ShellWindow& window) { window.resetToDefaultState(); }); break;
        default: handleMenuResult (item); break;
    }
}

void ShellWindow::replaceSoundAfterCheck (std::function<void (ShellWindow&)> replace)
{
    juce::Component::SafePointer<ShellWindow> weak (this);
    auto later = [weak, replace]
    {
        juce::MessageManager::callAsync ([weak, replace]
                                         {
                                             if (auto* window = weak.getComponent())
                                                 replace (*window);
                                         });
    };

    auto* processor = getAudioProcessor();
    if (auto* editor = dynamic_cast<ui::Editor*> (processor != nullptr ? processor->getActiveEditor() : nullptr))
        editor->requestPresetReplacement (std::move (later));
    else
        later();
}
} // namespace quarlow::standalone
