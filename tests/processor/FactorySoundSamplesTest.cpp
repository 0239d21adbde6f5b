// Every factory sound keeps its samples: the bass line through each of them hashes to what is
// stored in FactorySoundChecksums.h. A speed step that changes no arithmetic keeps every hash; one
// that changes rounding proves the difference inaudible instead and then stores the new hashes:
//
//   QUARLOW_FACTORY_RENDERS_SAVE=DIR      (before the step) writes each render as raw floats
//   QUARLOW_FACTORY_RENDERS_COMPARE=DIR   (after it) compares with those renders sample by sample:
//                                         the largest difference must stay below -120 dBFS
//   QUARLOW_FACTORY_CHECKSUMS_WRITE=FILE  writes the checksum table of this build
#include "BassLineRender.h"
#include "FactorySoundChecksums.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/ReleaseBuild.h"

#include <gtest/gtest.h>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// The stored checksums are the release build's: the checking builds skip this test.
using quarlow::test::releaseBuild;

// Left and right interleaved.
std::vector<float> renderFactorySound (const juce::XmlElement& preset)
{
    QuarlowAudioProcessor processor;
    quarlow::test::prepareForBassLine (processor);
    processor.applyPresetXml (preset, false);
    return quarlow::test::renderBassLine (processor);
}

std::uint64_t hashOf (const std::vector<float>& samples)
{
    // FNV-1a over the bits of every sample; both zeros count as one (they sound alike, and a
    // skipped multiply by zero may flip the sign of a silent sample).
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const float x : samples)
    {
        const float canonical = x == 0.0f ? 0.0f : x;
        std::uint32_t bits;
        std::memcpy (&bits, &canonical, sizeof bits);
        for (int byte = 0; byte < 4; ++byte)
        {
            hash ^= (bits >> (8 * byte)) & 0xffu;
            hash *= 0x100000001b3ull;
        }
    }
    return hash;
}

juce::String environment (const char* name)
{
    const char* value = std::getenv (name);
    return value != nullptr ? juce::String (value) : juce::String();
}

// The largest absolute sample difference in dBFS, -400 when none.
double largestDifferenceDb (const std::vector<float>& a, const std::vector<float>& b)
{
    double largest = 0.0;
    for (std::size_t i = 0; i < std::min (a.size(), b.size()); ++i)
        largest = std::max (largest, std::abs (static_cast<double> (a[i]) - static_cast<double> (b[i])));
    return largest > 0.0 ? 20.0 * std::log10 (largest) : -400.0;
}
} // namespace

TEST (FactorySoundSamples, EveryFactorySoundPlaysTheBassLineAsStored)
{
    if (! releaseBuild)
        GTEST_SKIP() << "checksums are stored for the release build";

    std::map<std::string, std::uint64_t> stored;
    for (const auto& entry : quarlow::test::factorySoundChecksums)
        stored[entry.file] = entry.hash;

    const auto saveDir = environment ("QUARLOW_FACTORY_RENDERS_SAVE");
    const auto compareDir = environment ("QUARLOW_FACTORY_RENDERS_COMPARE");
    const auto checksumFile = environment ("QUARLOW_FACTORY_CHECKSUMS_WRITE");

    juce::String table;
    int rendered = 0;
    double worstDb = -400.0;
    const quarlow::presets::Catalogue catalogue;
    for (const auto* listed : catalogue.getAllPresets())
    {
        const auto& entry = *listed;
        const auto xml = quarlow::presets::loadFactoryPresetXml (entry.xml);
        ASSERT_NE (xml, nullptr) << entry.xml;
        const auto samples = renderFactorySound (*xml);
        const auto hash = hashOf (samples);
        ++rendered;
        table << "    { \"" << entry.xml << "\", 0x" << juce::String::toHexString ((juce::int64) hash).paddedLeft ('0', 16) << "ull },\n";

        const auto rawName = entry.xml.upToLastOccurrenceOf (".", false, false) + ".f32";
        if (saveDir.isNotEmpty())
        {
            juce::File (saveDir).createDirectory();
            juce::File (saveDir).getChildFile (rawName).replaceWithData (samples.data(), samples.size() * sizeof (float));
        }

        if (compareDir.isNotEmpty())
        {
            juce::MemoryBlock before;
            ASSERT_TRUE (juce::File (compareDir).getChildFile (rawName).loadFileAsData (before)) << entry.xml;
            ASSERT_EQ (before.getSize(), samples.size() * sizeof (float)) << entry.xml;
            std::vector<float> previous (samples.size());
            std::memcpy (previous.data(), before.getData(), before.getSize());
            const double db = largestDifferenceDb (samples, previous);
            worstDb = std::max (worstDb, db);
            EXPECT_LT (db, -120.0) << entry.xml;
        }
        else
        {
            const auto found = stored.find (entry.xml.toStdString());
            if (found == stored.end())
                ADD_FAILURE() << entry.xml << " has no stored checksum";
            else
                EXPECT_EQ (found->second, hash) << entry.xml << " sounds different from its stored render";
        }
    }

    EXPECT_EQ (rendered, 128);
    EXPECT_EQ (stored.size(), 128u);
    if (compareDir.isNotEmpty())
        std::printf ("largest difference over every factory sound: %.1f dBFS\n", worstDb);
    if (checksumFile.isNotEmpty())
        juce::File (checksumFile).replaceWithText ("#pragma once\n\n#include <cstdint>\n\n"
                                                   "// Generated by FactorySoundSamplesTest (QUARLOW_FACTORY_CHECKSUMS_WRITE).\n"
                                                   "namespace quarlow::test\n{\nstruct FactorySoundChecksum\n{\n"
                                                   "    const char* file;\n    std::uint64_t hash;\n};\n\n"
                                                   "inline constexpr FactorySoundChecksum factorySoundChecksums[] = {\n"
                                                   + table + "};\n} // namespace quarlow::test\n");
}
