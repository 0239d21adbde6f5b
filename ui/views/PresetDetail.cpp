#include "PresetDetail.h"

#include "PresetXmlSource.h"
#include "ui/matrix/ModSources.h"

#include <cmath>
#include <unordered_map>

namespace quarlow::ui::views
{
namespace
{
const char* const defaultMacroNames[] = { "GROW", "MOTION", "WEIGHT", "AIR" };

juce::StringArray makeDestinationLabels()
{
    return { "OFF",         "CUTOFF",      "DRIVE",       "AMP",         "OSC1 DCW",    "OSC2 DCW",    "SUB LEVEL",
             "PITCH",       "OSC1 LEVEL",  "OSC2 LEVEL",  "OSC2 DETUNE", "OSC2 HZ",     "OSC2 PHASE",  "SUB DCW",
             "RESONANCE",   "FILTER ENV",  "DRIFT",       "LFO1 RATE",   "LFO1 DEPTH",  "OUTPUT",      "NOISE LEVEL",
             "OSC1 PW",     "OSC2 PW",     "PD MORPH",    "REESE BEAT",  "REESE SPREAD", "PHASE MIX",  "PHASE NOTCH",
             "FEEDBACK",    "MBD LOW",     "MBD MID",     "MBD HIGH",    "MODFX RATE",  "MODFX DEPTH", "EQ NOTCH",
             "OSC1 ATK",    "OSC1 DEC",    "OSC1 SUS",    "OSC1 REL",    "OSC2 ATK",    "OSC2 DEC",    "OSC2 SUS",
             "OSC2 REL",    "AMP ATK",     "AMP DEC",     "AMP SUS",     "AMP REL",     "FILTER ATK",  "FILTER DEC",
             "FILTER SUS",  "FILTER REL",  "MACRO 1",     "MACRO 2",     "MACRO 3",     "MACRO 4",     "OSC1 SEMI",
             "OSC1 FINE",   "OSC2 SEMI",   "OSC2 FINE" };
}

// A preset's PARAM values by id, the first of each id counting; one pass instead of one walk of
// every child per parameter asked for.
class ParameterIndex
{
public:
    explicit ParameterIndex (const juce::XmlElement& root)
    {
        for (const auto* child : root.getChildWithTagNameIterator ("PARAM"))
            values.emplace (child->getStringAttribute ("id"), static_cast<float> (child->getDoubleAttribute ("value")));
    }

    float get (const char* id, float defaultValue) const
    {
        const auto found = values.find (juce::String (id));
        return found != values.end() ? found->second : defaultValue;
    }

    float get (const juce::String& id, float defaultValue) const
    {
        const auto found = values.find (id);
        return found != values.end() ? found->second : defaultValue;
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

void readFlow (PresetDetail& detail, const ParameterIndex& p)
{
    if (p.get ("osc1Level", 0.0f) > -80.0f) detail.flowBlocks.push_back ("OSC 1");
    if (p.get ("osc2Level", -90.0f) > -80.0f) detail.flowBlocks.push_back ("OSC 2");
    if (p.get ("subLevel", -90.0f) > -80.0f) detail.flowBlocks.push_back ("SUB");
    if (p.get ("noiseLevel", -90.0f) > -80.0f) detail.flowBlocks.push_back ("NOISE");
    if (p.get ("filterEnabled", 1.0f) > 0.5f || p.get ("filterCutoff", 20000.0f) < 18000.0f)
        detail.flowBlocks.push_back ("FILTER");
    if (p.get ("drive", 0.0f) > 0.05f || p.get ("mbdEnable", 0.0f) > 0.5f)
        detail.flowBlocks.push_back ("DRIVE");
    for (const char* id : { "delayEnable", "reverbEnable", "crushEnable", "modFxEnable", "postEqEnable" })
        if (p.get (id, 0.0f) > 0.5f)
        {
            detail.flowBlocks.push_back ("FX");
            break;
        }
}

void readRoutes (PresetDetail& detail, const ParameterIndex& p)
{
    constexpr size_t maxRoutes = 5;
    for (int slot = 1; slot <= 8; ++slot)
    {
        const auto source = roundIndex (p.get ("mod" + juce::String (slot) + "Source", 0.0f));
        if (source <= 0)
            continue;
        for (int target = 1; target <= 8; ++target)
        {
            const auto prefix = "mod" + juce::String (slot) + "Target" + juce::String (target);
            const auto destination = roundIndex (p.get (prefix + "Dest", 0.0f));
            const float depth = p.get (prefix + "Depth", 0.0f);
            if (destination <= 0 || ! (std::abs (depth) >= 0.001f))
                continue;

            PresetDetailRoute route;
            const bool knownSource = source < static_cast<long long> (matrix::modSources.size());
            route.sourceLabel = knownSource ? juce::String (matrix::modSources[static_cast<size_t> (source)].tag)
                                            : "SRC " + juce::String (source);
            route.destinationLabel = destination < modDestinationLabels.size() ? modDestinationLabels[static_cast<int> (destination)]
                                                                               : "DEST " + juce::String (destination);
            route.depth = depth;
            detail.routes.push_back (route);
            if (detail.routes.size() == maxRoutes)
                return;
        }
    }
}

void readMacros (PresetDetail& detail, const juce::XmlElement& root)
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
        macro.name = element->getStringAttribute ("name", macro.name).toUpperCase();
        const auto dest = element->getStringAttribute ("dest").trim();
        macro.targetLabel = dest.isEmpty() ? juce::String ("UNASSIGNED") : splitIdIntoWords (dest);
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
    const auto chip = text.trim().toUpperCase();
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

    const ParameterIndex parameters (*root);
    readFlow (detail, parameters);
    readRoutes (detail, parameters);
    readMacros (detail, *root);
    return detail;
}
} // namespace quarlow::ui::views
