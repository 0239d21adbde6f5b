// The preset browser's hooks: closing it, and naming the sound it loaded.
#include "Editor.h"
#include "processor/FactoryPresetFiles.h"
#include "processor/QuarlowAudioProcessor.h"
#include "views/UserPresetFiles.h"

namespace quarlow::ui
{
void Editor::wireBrowser()
{
    browser->onCloseRequested = [this] { closeSidePanel(); };
    browser->onPresetLoaded = [this] (const juce::String& key) { recordBrowserLoad (key); };
}

void Editor::recordBrowserLoad (const juce::String& presetKey)
{
    if (presets::keyNamesPresetFile (presetKey))
    {
        const auto file = presets::presetFileForKey (presetKey);
        const auto entry = views::readUserPresetEntry (file);
        processor.setPresetNameAndSource (entry ? entry->displayName : file.getFileNameWithoutExtension(), "user:" + presetKey);
        return;
    }
    const auto* entry = presetCatalogue.findByXml (presetKey);
    processor.setPresetNameAndSource (entry != nullptr ? entry->displayName : presetKey.upToLastOccurrenceOf (".", false, false),
                                      "factory:" + presetKey);
}
} // namespace quarlow::ui
