#include "PresetXmlSource.h"

#include "processor/FactoryPresetFiles.h"
#include "processor/GuardedXmlParser.h"

#include <sys/stat.h>

namespace quarlow::ui::views
{
namespace
{
// Devices, pipes and sockets are no preset files: a pipe would block the open, a device could
// stream without end.
bool isRegularFile (const juce::File& file)
{
    struct stat info {};
    return ::stat (file.getFullPathName().toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}
} // namespace

std::unique_ptr<juce::XmlElement> readUserPresetFileXml (const juce::File& file)
{
    if (! isRegularFile (file))
        return nullptr;

    juce::FileInputStream in (file);
    if (! in.openedOk())
        return nullptr;

    juce::MemoryBlock bytes;
    in.readIntoMemoryBlock (bytes, static_cast<ssize_t> (maxUserPresetFileBytes + 1));
    if (bytes.getSize() == 0 || static_cast<juce::int64> (bytes.getSize()) > maxUserPresetFileBytes)
        return nullptr;

    return xml::parseXmlBytes (static_cast<const char*> (bytes.getData()), static_cast<int> (bytes.getSize()));
}

std::unique_ptr<juce::XmlElement> loadPresetXmlForKey (const juce::String& presetKey)
{
    if (presets::keyNamesPresetFile (presetKey))
        return readUserPresetFileXml (presets::presetFileForKey (presetKey));
    return presets::loadFactoryPresetXml (presetKey);
}
} // namespace quarlow::ui::views
