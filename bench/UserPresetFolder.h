#pragma once

#include "parameters/ParameterTable.h"
#include "processor/QuarlowAudioProcessor.h"

#include <juce_core/juce_core.h>

// A folder of user presets written as the editor writes them ("My preset 0" to "My preset n-1",
// each with other values and two of eight tags), removed when it goes.
class UserPresetFolder
{
public:
    UserPresetFolder (juce::File folderToFill, int count) : folder (std::move (folderToFill))
    {
        folder.createDirectory();
        QuarlowAudioProcessor processor;
        juce::Random rng (7);
        const char* tags[] = { "Bass", "Lead", "Pluck", "Pad", "Sub Bass", "Dark", "Wide", "Acid" };
        for (int i = 0; i < count; ++i)
        {
            for (const char* id : { quarlow::params::filterCutoff.id, quarlow::params::drive.id, quarlow::params::osc2Level.id,
                                    quarlow::params::modSource (1).id, quarlow::params::modTargetDest (1, 1).id,
                                    quarlow::params::modTargetDepth (1, 1).id })
                if (auto* parameter = processor.apvts.getParameter (id))
                    parameter->setValueNotifyingHost (rng.nextFloat());
            auto xml = processor.createPresetXml();
            xml->setAttribute ("displayName", "My preset " + juce::String (i));
            xml->setAttribute ("tags", juce::String (tags[i % 8]) + ", " + tags[(i / 8) % 8]);
            xml->writeTo (fileOf (i));
        }
    }
    ~UserPresetFolder() { folder.deleteRecursively(); }

    // Gives every file a new stamp, as if each were written again: the process's cache of read
    // files then holds none of them.
    void restamp() const
    {
        const auto now = juce::Time::getCurrentTime() + juce::RelativeTime::seconds (++restamps);
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false, "*.xml"))
            file.setLastModificationTime (now);
    }

    juce::File fileOf (int i) const { return folder.getChildFile ("my_preset_" + juce::String (i) + ".xml"); }

    const juce::File folder;

private:
    mutable int restamps = 0;
};
