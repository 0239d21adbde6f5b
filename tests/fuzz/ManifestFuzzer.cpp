// Preset manifest text through both parse functions. The catalogue must hold to its promises
// whatever the manifest says: an available entry names a factory preset file that exists; tags are
// trimmed, non-empty and unique ignoring case.
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetManifestParser.h"
#include "support/FuzzSupport.h"

#include <cstdint>

namespace
{
// Quiet: each problem the parser meets is logged, and logging would swamp the run.
class SilentLogger final : public juce::Logger
{
    void logMessage (const juce::String&) override {}
};

// Presets whose name starts with a letter from a to m "exist"; the rest do not.
const char* fixtureLookup (const char* name, int& size)
{
    static const char body[] = "<PARAMS/>";
    size = 0;
    if (name == nullptr || name[0] < 'a' || name[0] > 'm')
        return nullptr;
    size = static_cast<int> (sizeof (body) - 1);
    return body;
}

bool fixtureExists (const juce::String& file)
{
    int size = 0;
    return fixtureLookup (quarlow::presets::resourceNameFor (file).toRawUTF8(), size) != nullptr && size > 0;
}

void checkCategories (const std::vector<quarlow::presets::Category>& categories)
{
    using quarlow::fuzz::require;
    for (const auto& category : categories)
        for (const auto& entry : category.presets)
        {
            if (entry.available)
                require (quarlow::presets::isFactoryPresetFileName (entry.xml) && fixtureExists (entry.xml),
                         "an entry is available without an embedded factory file");
            for (int i = 0; i < entry.tags.size(); ++i)
            {
                require (entry.tags[i].isNotEmpty() && entry.tags[i] == entry.tags[i].trim(), "a tag is empty or untrimmed");
                for (int j = 0; j < i; ++j)
                    require (! entry.tags[i].equalsIgnoreCase (entry.tags[j]), "a tag is listed twice");
            }
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    static SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);
    if (size > 1 << 20)
        return -1;

    const quarlow::presets::ResourceLookup lookup = &fixtureLookup;
    checkCategories (quarlow::presets::parseManifestBytes (reinterpret_cast<const char*> (data), static_cast<int> (size), lookup));
    const auto* text = reinterpret_cast<const char*> (data);
    if (juce::CharPointer_UTF8::isValidString (text, static_cast<int> (size)))
        checkCategories (quarlow::presets::parseManifestText (juce::String::fromUTF8 (text, static_cast<int> (size)), lookup));
    return 0;
}
