#include "ShellWindow.h"

#include "processor/CheckedStateLoad.h"
#include "ui/Editor.h"
#include "WindowPlacement.h"

namespace quarlow::standalone
{
ShellWindow::ShellWindow (const juce::String& title, juce::Colour background, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, background, settings, false)
{
    // The framework placed the window for its own size before this window could fit it; the
    // position it was given to keep is the stored one, which may lie on a display gone since.
    if (settings != nullptr && settings->containsKey ("windowX") && settings->containsKey ("windowY"))
        placedAt = juce::Point<int> (settings->getIntValue ("windowX"), settings->getIntValue ("windowY"));
    fitToDisplay();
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
        case loadState: replaceSoundAfterCheck ([] (ShellWindow& window) { window.askUserToLoadState(); }); break;
        case resetState: replaceSoundAfterCheck ([] (ShellWindow& window) { window.resetToDefaultState(); }); break;
        default: handleMenuResult (item); break;
    }
}

void ShellWindow::askUserToLoadState()
{
    auto& holder = *pluginHolder;
    holder.stateFileChooser = std::make_unique<juce::FileChooser> (TRANS ("Load a saved state"), holder.getLastFile(),
                                                                   juce::StandalonePluginHolder::getFilePatterns ({}));
    juce::Component::SafePointer<ShellWindow> weak (this);
    holder.stateFileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                                          [weak] (const juce::FileChooser& chooser)
                                          {
                                              auto* window = weak.getComponent();
                                              if (window == nullptr || chooser.getResult() == juce::File())
                                                  return;
                                              window->pluginHolder->setLastFile (chooser);
                                              window->loadStateFile (chooser.getResult());
                                          });
}

void ShellWindow::loadStateFile (const juce::File& file)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
    {
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error whilst loading"),
                                                TRANS ("Couldn't read from the specified file!"));
        return;
    }
    auto* processor = getAudioProcessor();
    auto* checked = dynamic_cast<CheckedStateLoad*> (processor);
    if (checked == nullptr)
    {
        processor->setStateInformation (data.getData(), static_cast<int> (data.getSize()));
        return;
    }
    if (! checked->loadStateInformation (data.getData(), static_cast<int> (data.getSize())))
        juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon, TRANS ("Error whilst loading"),
                                                notAStateMessage);
}

void ShellWindow::childBoundsChanged (juce::Component* child)
{
    if (fitting || child == nullptr || child != getContentComponent())
        juce::StandaloneFilterWindow::childBoundsChanged (child);
    else
        fitToDisplay();
}

void ShellWindow::moved()
{
    juce::StandaloneFilterWindow::moved();
    if (! fitting)
        placedAt = getPosition();
}

void ShellWindow::fitToDisplay()
{
    auto* content = getContentComponent();
    auto* processor = getAudioProcessor();
    auto* editor = dynamic_cast<ui::Editor*> (processor != nullptr ? processor->getActiveEditor() : nullptr);
    if (content == nullptr || editor == nullptr || editor->getParentComponent() != content)
    {
        if (content != nullptr)
            juce::StandaloneFilterWindow::childBoundsChanged (content);
        return;
    }

    const juce::ScopedValueSetter<bool> ownMoves (fitting, true);
    // What the window adds around the editor: the window manager's frame, outside the window's
    // own bounds and position, and inside them its borders and title bar and the notice the
    // framework shows above the editor while the input is muted.
    juce::BorderSize<int> frame;
    if (auto* peer = getPeer())
        if (const auto size = peer->getFrameSizeIfPresent())
            frame = *size;
    const auto around = getContentComponentBorder().addedTo (
        juce::BorderSize<int> (content->getHeight() - editor->getHeight(), 0, 0, content->getWidth() - editor->getWidth()));

    juce::Array<juce::Rectangle<int>> areas;
    for (const auto& display : juce::Desktop::getInstance().getDisplays().displays)
    {
        if (display.isMain)
            areas.insert (0, display.userArea);
        else
            areas.add (display.userArea);
    }

    const auto placed = placeWindowInsideFrame (editor->getDisplayScale(), around, frame, placedAt, areas);
    // The editor's new scale resizes the content, which (within this scope) sizes the window.
    if (! juce::approximatelyEqual (placed.scale, editor->getDisplayScale()))
        editor->setDisplayScale (placed.scale);
    setBounds (placed.bounds);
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
