#include "PresetDetail.h"
#include "parameters/ParameterTable.h"

#include "PresetXmlSource.h"
#include "ui/DisplayText.h"
#include "processor/state/StateMigration.h"
#include "ui/matrix/ModSources.h"

#include <cmath>
#include <optional>
#include <unordered_map>

namespace quarlow::ui::views
{
namespace
{
const char* const defaultMacroNames[] = { "GROW", "MOTION", "WEIGHT", "AIR" };

juce::StringArray makeDestinationLabels()
{
    juce::StringArray labels;
    for (const auto& texts : params::destinationTexts)
        labels.add (texts.label);
    return labels;
}

// A preset's PARAM values by id, read from the sound as a load reads it: upgraded from the file's
// format version first, and of two entries with one id the later counting. One pass instead of
// one walk of every child per parameter asked for.
class ParameterIndex
{
public:
    explicit ParameterIndex (const juce::XmlElement& root)
    {
        auto sound = juce::ValueTree::fromXml (root);
        if (! sound.isValid())
            return;
        presets::migrateState (sound);
        for (const auto& child : sound)
        {
            if (! child.hasType ("PARAM"))
                continue;
            const auto* id = child.getPropertyPointer ("id");
            const auto* value = child.getPropertyPointer ("value");
            if (id == nullptr)
                continue;
            // An entry without its value loads as the default, as an absent one does.
            if (value != nullptr)
                values[id->toString()] = static_cast<float> (static_cast<double> (*value));
            else
                values.erase (id->toString());
        }
    }

    std::optional<float> find (const juce::String& id) const
    {
        const auto found = values.find (id);
        return found != values.end() ? std::optional<float> (found->second) : std::nullopt;
    }

    float get (const juce::String& id, float defaultValue) const { return find (id).value_or (defaultValue); }

    // The value the parameter of this row has once the sound is loaded: its default when the
    // sound does not hold a number for it; a source or destination past the end of its list is
    // one this build does not know, and off; any other value is clamped into the range, a choice
    // or stepped value taken to its nearest step.
    float loaded (const params::Parameter& row) const
    {
        const auto stored = find (row.id);
        if (! stored.has_value() || ! std::isfinite (*stored))
            return row.defaultValue;
        const bool routeEnd = row.choices == params::List::modSource || row.choices == params::List::modDestination;
        if (routeEnd && std::round (*stored) > row.end)
            return row.start;
        const float clamped = juce::jlimit (row.start, row.end, *stored);
        if (row.interval() > 0.0f)
            return juce::jlimit (row.start, row.end, row.start + std::floor (clamped - row.start + 0.5f));
        return clamped;
    }

private:
    struct Hash
    {
        size_t operator() (const juce::String& s) const noexcept { return static_cast<size_t> (s.hash()); }
    };
    std::unordered_map<juce::String, float, Hash> values;
};

// Nearest whole number, halves to even; out-of-range values stay out of every table.
long long roundIndex (float value)
{
    if (! std::isfinite (value))
        return 0;
    return static_cast<long long> (std::nearbyint (juce::jlimit (-1.0e9, 1.0e9, static_cast<double> (value))));
}

juce::String trimmedChildText (const juce::XmlElement& root, const char* tag)
{
    if (const auto* child = root.getChildByName (tag))
        return child->getAllSubText().trim();
    return {};
}

juce::String splitIdIntoWords (const juce::String& id)
{
    juce::String words;
    for (int i = 0; i < id.length(); ++i)
    {
        const auto c = id[i];
        if (i > 0 && c >= 'A' && c <= 'Z')
            words << ' ';
        words << juce::String::charToString (c);
    }
    return words.toUpperCase();
}

juce::String destinationLabel (long long destination)
{
    return destination < modDestinationLabels.size() ? modDestinationLabels[static_cast<int> (destination)] : "DEST " + juce::String (destination);
}

void readFlow (PresetDetail& detail, const ParameterIndex& p)
{
    if (p.get (params::osc1Level.id, 0.0f) > -80.0f) detail.flowBlocks.push_back ("OSC 1");
    if (p.get (params::osc2Level.id, -90.0f) > -80.0f) detail.flowBlocks.push_back ("OSC 2");
    if (p.get (params::subLevel.id, -90.0f) > -80.0f) detail.flowBlocks.push_back ("SUB");
    if (p.get (params::noiseLevel.id, -90.0f) > -80.0f) detail.flowBlocks.push_back ("NOISE");
    if (p.get (params::filterEnabled.id, 1.0f) > 0.5f || p.get (params::filterCutoff.id, 20000.0f) < 18000.0f)
        detail.flowBlocks.push_back ("FILTER");
    if (p.get (params::drive.id, 0.0f) > 0.05f || p.get (params::mbdEnable.id, 0.0f) > 0.5f)
        detail.flowBlocks.push_back ("DRIVE");
    for (const char* id : { params::delayEnable.id, params::reverbEnable.id, params::crushEnable.id, params::modFxEnable.id, params::postEqEnable.id })
        if (p.get (id, 0.0f) > 0.5f)
        {
            detail.flowBlocks.push_back ("FX");
            break;
        }
}

// The routes the sound has once loaded: a route the file leaves at its default (a fresh sound's
// velocity to amp) is one too.
void readRoutes (PresetDetail& detail, const ParameterIndex& p)
{
    constexpr size_t maxRoutes = 5;
    for (int slot = 1; slot <= params::numMatrixSlots; ++slot)
    {
        const auto source = roundIndex (p.loaded (params::modSource (slot)));
        if (source <= 0)
            continue;
        for (int target = 1; target <= params::numTargets; ++target)
        {
            const auto destination = roundIndex (p.loaded (params::modTargetDest (slot, target)));
            const float depth = p.loaded (params::modTargetDepth (slot, target));
            if (destination <= 0 || ! (std::abs (depth) >= 0.001f))
                continue;

            PresetDetailRoute route;
            const bool knownSource = source < static_cast<long long> (matrix::modSources.size());
            route.sourceLabel = knownSource ? juce::String (matrix::modSources[static_cast<size_t> (source)].tag)
                                            : "SRC " + juce::String (source);
            route.destinationLabel = destinationLabel (destination);
            route.depth = depth;
            detail.routes.push_back (route);
            if (detail.routes.size() == maxRoutes)
                return;
        }
    }
}

// What a macro moves, from its first assigned target, for a file whose macro names none:
// files written before every destination had its parameter's id leave `dest` empty.
juce::String firstTargetLabel (const ParameterIndex& p, int macro)
{
    for (int target = 1; target <= params::numTargets; ++target)
    {
        const auto destination = roundIndex (p.get (params::macroTargetDest (macro + 1, target).id, 0.0f));
        if (destination <= 0)
            continue;
        if (const auto* parameter = params::parameterForDestination (static_cast<int> (destination)))
            return splitIdIntoWords (parameter->id);
        return destinationLabel (destination);
    }
    return {};
}

void readMacros (PresetDetail& detail, const juce::XmlElement& root, const ParameterIndex& p)
{
    const auto* macros = root.getChildByName ("MACROS");
    if (macros == nullptr)
        return;

    int count = 0;
    for (const auto* element : macros->getChildIterator())
    {
        if (! element->hasTagName ("MACRO"))
            continue;
        const int k = element->getIntAttribute ("index", count);
        ++count;
        if (k < 0 || k > 3)
            continue;

        auto& macro = detail.macros[static_cast<size_t> (k)];
        macro.name = displayableName (element->getStringAttribute ("name", macro.name)).toUpperCase();
        const auto dest = displayableName (element->getStringAttribute ("dest")).trim();
        const auto label = dest.isEmpty() ? firstTargetLabel (p, k) : splitIdIntoWords (dest);
        macro.targetLabel = label.isEmpty() ? juce::String ("UNASSIGNED") : label;
        macro.depth = static_cast<float> (element->getDoubleAttribute ("depth", 0.0));
        macro.value = juce::jlimit (0.0f, 1.0f, static_cast<float> (element->getDoubleAttribute ("value", 0.0)));
        macro.assigned = macro.targetLabel != "UNASSIGNED";
    }
}
} // namespace

const juce::StringArray modDestinationLabels = makeDestinationLabels();

PresetDetail::PresetDetail()
{
    for (size_t i = 0; i < macros.size(); ++i)
        macros[i].name = defaultMacroNames[i];
}

void PresetDetail::addChip (const juce::String& text)
{
    const auto chip = displayableName (text).trim().toUpperCase();
    if (chip.isNotEmpty() && std::find (chips.begin(), chips.end(), chip) == chips.end())
        chips.push_back (chip);
}

float readPresetParameter (const juce::XmlElement& root, const juce::String& id, float defaultValue)
{
    for (const auto* child : root.getChildIterator())
        if (child->hasTagName ("PARAM") && child->getStringAttribute ("id") == id)
            return static_cast<float> (child->getDoubleAttribute ("value"));
    return defaultValue;
}

PresetDetail parsePresetDetail (const presets::PresetEntry* entry)
{
    if (entry == nullptr)
        return {};
    // An entry listed as unavailable (a damaged user file, a factory file not embedded) shows as
    // such, whatever its file holds now.
    if (! entry->available)
        return parsePresetDetail (*entry, nullptr);
    const auto xml = loadPresetXmlForKey (entry->xml);
    return parsePresetDetail (*entry, xml.get());
}

PresetDetail parsePresetDetail (const presets::PresetEntry& entry, const juce::XmlElement* root)
{
    PresetDetail detail;
    for (const auto& tag : entry.tags)
        detail.addChip (tag);

    if (root == nullptr)
    {
        detail.addChip ("UNAVAILABLE");
        return detail;
    }

    detail.author = root->getStringAttribute ("author", trimmedChildText (*root, "author"));
    detail.date = root->getStringAttribute ("modified", root->getStringAttribute ("created"));
    if (detail.date.isEmpty())
        detail.date = trimmedChildText (*root, "modified");
    if (detail.date.isEmpty())
        detail.date = trimmedChildText (*root, "created");
    detail.pack = root->getStringAttribute ("pack", trimmedChildText (*root, "pack"));
    for (auto* text : { &detail.author, &detail.date, &detail.pack })
        *text = displayableName (*text);

    const ParameterIndex parameters (*root);
    readFlow (detail, parameters);
    readRoutes (detail, parameters);
    readMacros (detail, *root, parameters);
    return detail;
}
} // namespace quarlow::ui::views
