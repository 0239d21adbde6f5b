// The preset browser's hooks: closing it, the unsaved-changes check before it replaces the sound,
// and the preset bookkeeping once it has.
#include "Editor.h"

namespace quarlow::ui
{
void Editor::wireBrowser()
{
    browser->onCloseRequested = [this] { closeSidePanel(); };
    browser->confirmReplace = [this] (std::function<void()> proceed) { requestPresetReplacement (std::move (proceed)); };
    browser->onPresetLoaded = [this] (const juce::String& key) { onBrowserPresetLoaded (key); };
}
} // namespace quarlow::ui
