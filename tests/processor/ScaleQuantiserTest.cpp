/*
 * Checks how a note is folded onto a scale held as a 12-bit mask, bit n being the pitch class n
 * semitones above the key root. One test pins the masks, one works through chosen notes and the
 * range limits, and one holds the result against a plain search through the scales and keys.
 */
#include "processor/perform/ScaleQuantiser.h"

#include <gtest/gtest.h>
#include <cstdlib>

using namespace quarlow;

TEST (ScaleQuantiser, EveryScaleChoiceHasItsPitchClassSet)
{
    // Read from the lowest bit: 0xAB5 has bits 0, 2, 4, 5, 7, 9 and 11 set, the major scale.
    const int expected[] = { 0xFFF, 0xAB5, 0x5AD, 0x9AD, 0x6AD, 0x5AB, 0xAD5, 0x6B5, 0x56B, 0x295, 0x4A9, 0x4E9 };
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (scaleMaskForIndex (i), expected[i]) << i;
    for (int i : { -1, 12, 1000 })
        EXPECT_EQ (scaleMaskForIndex (i), 0xFFF) << i;
}

TEST (ScaleQuantiser, FoldsToTheNearestToneAndTheLowerOneOnATie)
{
    struct Row
    {
        int note, keyRoot, scaleIndex, expected;
    };
    const Row rows[] = {
        { 61, 0, 1, 60 },  { 63, 0, 1, 62 },  { 66, 0, 1, 65 },   { 60, 0, 1, 60 },  // major: tie to the lower
        { 62, 0, 10, 63 }, { 61, 0, 10, 60 }, { 71, 0, 10, 70 },  { 68, 0, 10, 67 }, // pent minor
        { 63, 2, 1, 62 },  { 61, 2, 1, 61 },  { 60, 2, 1, 59 },                      // d major
        { 66, 9, 2, 65 },  { 70, 9, 2, 69 },                                         // a minor
        { 61, 0, 11, 60 }, { 66, 0, 11, 66 }, { 64, 0, 11, 63 },                     // blues
        { 68, 0, 3, 68 },  { 70, 0, 3, 71 },                                         // harmonic minor
        { 70, 0, 0, 70 },  { -5, 0, 0, 0 },   { 200, 0, 0, 127 },                    // chromatic clamps
        { -5, 1, 1, 0 },   { 127, 1, 1, 126 }, { 500, 0, 1, 127 },                    // limits with a scale
    };
    for (const auto& row : rows)
        EXPECT_EQ (quantiseToScale (row.note, row.keyRoot, scaleMaskForIndex (row.scaleIndex)), row.expected)
            << "note " << row.note << " key " << row.keyRoot << " scale " << row.scaleIndex;
}

TEST (ScaleQuantiser, EveryScaleAndKeyGivesTheNearestScaleTone)
{
    for (int scale = 0; scale < 12; ++scale)
    {
        const int mask = scaleMaskForIndex (scale);
        for (int key = 0; key < 12; ++key)
        {
            // Bit 0 is set in all twelve masks, so a scale tone lies within 6 semitones; notes 6
            // to 121 keep that search inside 0 to 127.
            for (int note = 6; note <= 121; ++note)
            {
                const int out = quantiseToScale (note, key, mask);
                // The second remainder keeps the shift count at 0 to 11 when n is below the key:
                // note 0 in key 11 gives -11, then 1.
                const auto inScale = [&] (int n) { return (mask >> (((n - key) % 12 + 12) % 12)) & 1; };
                ASSERT_TRUE (inScale (out)) << "scale " << scale << " key " << key << " note " << note;
                // d = 0 tests the note itself, so a note already in the scale has to come back
                // unchanged.
                for (int d = 0; d < std::abs (out - note); ++d)
                    ASSERT_FALSE (inScale (note - d) || inScale (note + d)) << "a nearer tone for " << note;
                if (out > note)
                {
                    ASSERT_FALSE (inScale (note - (out - note))) << "the tie goes to the lower tone for " << note;
                }
            }
        }
    }
}
