/*
 * Turns a preset key into parsed XML, read from a user file or taken from the factory presets.
 */
#include "PresetXmlSource.h"

#include "processor/presets/FactoryPresetFiles.h"
#include "processor/state/GuardedXmlParser.h"

#include "ui/settings/RegularFileBytes.h"

namespace quarlow::ui::views
{
std::unique_ptr<juce::XmlElement> readUserPresetFileXml (const juce::File& file)
{
    const auto bytes = readRegularFileBytes (file, maxUserPresetFileBytes);
    // A file that is unreadable, empty or too large ends as null here, so the parser gets at least
    // one byte.
    if (! bytes.has_value() || bytes->getSize() == 0 || static_cast<juce::int64> (bytes->getSize()) > maxUserPresetFileBytes)
        return nullptr;

    return xml::parseXmlBytes (static_cast<const char*> (bytes->getData()), static_cast<int> (bytes->getSize()));
}

std::unique_ptr<juce::XmlElement> loadPresetXmlForKey (const juce::String& presetKey)
{
    // Any key that does not name a file is looked up as a factory preset.
    if (presets::keyNamesPresetFile (presetKey))
        return readUserPresetFileXml (presets::presetFileForKey (presetKey));
    return presets::loadFactoryPresetXml (presetKey);
}
} // namespace quarlow::ui::views
