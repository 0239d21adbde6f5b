/*
 * Loads the presets the catalogue lists and checks them in two ways. One test compares the stored
 * XML with the parameters of a single processor that takes all presets in turn, without any audio.
 * The others play the reference phrase through a fresh processor per preset and judge the samples
 * or the performed notes. The level and likeness tests share one cached set of renders, made by
 * whichever runs first, while the performance test renders its own category.
 */
#include "FactoryPresetRender.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/state/StateMigration.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <map>

// Every factory sound: it loads as written, plays the reference bass line at a usable level and
// sounds like no other.
using namespace factory_preset_test;

namespace
{
struct FactoryPreset
{
    juce::String file;
    juce::String category;
    // Null when the file did not load. The catalogue entry's own xml member is the file name, not
    // this parsed root.
    std::unique_ptr<juce::XmlElement> xml;
};

// A preset that fails to load keeps its place with a null xml, so the load test can name it.
std::vector<FactoryPreset> loadFactoryPresets()
{
    std::vector<FactoryPreset> presets;
    const quarlow::presets::Catalogue catalogue;
    for (const auto& category : catalogue.categories)
        for (const auto& entry : category.presets)
            presets.push_back ({ entry.xml, category.id, quarlow::presets::loadFactoryPresetXml (entry.xml) });
    return presets;
}

struct RenderedPreset
{
    juce::String file;
    juce::String category;
    StereoRender render;
};

// An empty category means all of them. Presets without XML are left out, which the callers that
// expect 128 notice by the count.
std::vector<RenderedPreset> renderFactoryPresets (const juce::String& onlyCategory = {})
{
    std::vector<RenderedPreset> rendered;
    for (const auto& preset : loadFactoryPresets())
        if (preset.xml != nullptr && (onlyCategory.isEmpty() || preset.category == onlyCategory))
            rendered.push_back ({ preset.file, preset.category, renderReferencePhrase (*preset.xml) });
    return rendered;
}

// Rendering all of them takes a while; the tests of one run share the result.
const std::vector<RenderedPreset>& renderedFactoryPresets()
{
    // Built on the first call and kept until the program ends: 3.5 s at 48 kHz is 168000 stereo
    // frames, about 1.3 MB per preset and 172 MB for 128.
    static const auto rendered = renderFactoryPresets();
    return rendered;
}

// An interval of zero marks a continuous range, where any value fits. Otherwise the distance from
// the start is counted in steps: from -24 in steps of 0.5, 3.5 is step 55 and passes, 3.25 is step
// 54.5 and does not.
bool isWholeStep (const juce::NormalisableRange<float>& range, double value)
{
    if (range.interval <= 0.0f)
        return true;
    const double steps = (value - range.start) / range.interval;
    return std::abs (steps - std::round (steps)) < 1.0e-6;
}
} // namespace

TEST (FactoryPresetSound, EveryPresetLoadsAsWrittenWithEveryValueInItsRange)
{
    QuarlowAudioProcessor processor;
    const auto presets = loadFactoryPresets();
    ASSERT_EQ (presets.size(), 128u);
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.file.toStdString());
        ASSERT_NE (preset.xml, nullptr);
        EXPECT_EQ (preset.xml->getTagName(), "PARAMS");
        // Factory files are made for the present format: no upgrade for older sounds may touch them.
        EXPECT_EQ (preset.xml->getIntAttribute ("quarlowStateVersion"), quarlow::presets::currentStateVersion);

        std::map<juce::String, double> stored;
        for (auto* param : preset.xml->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = param->getStringAttribute ("id");
            auto* parameter = processor.apvts.getParameter (id);
            ASSERT_NE (parameter, nullptr) << "unknown parameter " << id;
            EXPECT_TRUE (stored.find (id) == stored.end()) << id << " stored twice";

            const auto text = param->getStringAttribute ("value");
            const double value = text.getDoubleValue();
            const auto& range = parameter->getNormalisableRange();
            // getDoubleValue makes 0 of text it cannot read, so "off" would pass for a number; the
            // character check refuses it, and exponents such as "1e-3" too.
            EXPECT_TRUE (text.containsOnly ("-0123456789.") && std::isfinite (value)) << id << " = " << text;
            // Parameters hold floats: "0.001" is the start of a range whose start is 0.001f.
            EXPECT_GE (static_cast<float> (value), range.start) << id;
            EXPECT_LE (static_cast<float> (value), range.end) << id;
            EXPECT_TRUE (isWholeStep (range, value)) << id << " = " << value;
            stored[id] = value;
        }
        // Without this, a file with no PARAM children would pass the loops above and below
        // unchecked.
        EXPECT_FALSE (stored.empty());

        if (auto* macros = preset.xml->getChildByName ("MACROS"))
        {
            EXPECT_EQ (macros->getNumChildElements(), 4);
            for (auto* macro : macros->getChildWithTagNameIterator ("MACRO"))
            {
                EXPECT_TRUE (macro->getStringAttribute ("name").isNotEmpty());
                EXPECT_LE (std::abs (macro->getDoubleAttribute ("depth")), 1.0);
            }
        }
        if (auto* pattern = preset.xml->getChildByName ("PATTERN"))
        {
            // A missing stepCount reads as 0 and fails the next check. With 16 steps, the indexes
            // 0 to 15 are allowed.
            const int length = pattern->getIntAttribute ("stepCount");
            EXPECT_TRUE (length >= 1 && length <= 128) << length;
            for (auto* step : pattern->getChildWithTagNameIterator ("STEP"))
            {
                EXPECT_TRUE (juce::isPositiveAndBelow (step->getIntAttribute ("index"), length));
                EXPECT_TRUE (juce::isPositiveAndBelow (step->getIntAttribute ("note"), 128));
                EXPECT_TRUE (juce::isPositiveAndNotGreaterThan (step->getDoubleAttribute ("vel"), 1.0));
            }
        }

        // Loading changes nothing that the file says: no value needed clamping or snapping.
        processor.applyPresetXml (*preset.xml, false);
        // The tolerance grows with the value because parameters are floats: 0.00001 at 0, about
        // 0.08 at 8000.
        for (const auto& [id, value] : stored)
            EXPECT_NEAR (processor.apvts.getRawParameterValue (id)->load(), value, 1.0e-5 * (1.0 + std::abs (value)))
                << id;
    }
}

TEST (FactoryPresetSound, EveryPresetPlaysTheReferenceBassLineAtAUsableLevel)
{
    const auto& presets = renderedFactoryPresets();
    ASSERT_EQ (presets.size(), 128u);
    for (const auto& preset : presets)
    {
        SCOPED_TRACE (preset.file.toStdString());
        // This has to come before the peak: a NaN loses every comparison in peakDb and would go
        // unnoticed there.
        ASSERT_TRUE (allFinite (preset.render));
        const double peak = peakDb (preset.render);
        // Recorded for tools/presets/match_levels.py, which keeps the factory levels matched.
        RecordProperty (preset.file.toStdString(), juce::String (peak, 2).toStdString());
        EXPECT_GE (peak, -18.0);
        EXPECT_LE (peak, -1.0);
    }
}

TEST (FactoryPresetSound, NoTwoPresetsRenderAlike)
{
    const auto& presets = renderedFactoryPresets();
    ASSERT_EQ (presets.size(), 128u);
    std::vector<Fingerprint> prints;
    for (const auto& preset : presets)
        prints.push_back (fingerprintOf (preset.render));

    // Some 20 ms of the phrase must differ by a few percent in level or brightness.
    constexpr double leastDistance = 0.03;
    // Each pair is compared once, and one frame is enough to tell two sounds apart: levels of
    // 0.100 and 0.096 are about 0.04 apart and pass, 0.100 and 0.098 only 0.02.
    for (size_t a = 0; a < presets.size(); ++a)
        for (size_t b = a + 1; b < presets.size(); ++b)
            EXPECT_GT (fingerprintDistance (prints[a], prints[b]), leastDistance)
                << presets[a].file << " and " << presets[b].file << " sound alike";
}

TEST (FactoryPresetSound, PerformancePresetsTurnHeldKeysIntoPhrases)
{
    std::set<int> held;
    for (const auto& note : referencePhrase)
        held.insert (note.note);

    const auto performance = renderFactoryPresets ("performance");
    // If no preset carried this category, the loop below would pass without checking anything.
    ASSERT_FALSE (performance.empty());
    for (const auto& preset : performance)
    {
        SCOPED_TRACE (preset.file.toStdString());
        // The arpeggiator or the sequencer is on and plays notes beyond the keys that are held.
        std::vector<int> beyondHeld;
        // Both inputs must be sorted, which std::set gives. The held keys are 36, 39 and 43, so
        // performed notes 36 and 48 leave 48, while 36 and 43 leave nothing and fail.
        std::set_difference (preset.render.performedNotes.begin(), preset.render.performedNotes.end(), held.begin(),
                             held.end(), std::back_inserter (beyondHeld));
        EXPECT_FALSE (beyondHeld.empty());
    }
}
