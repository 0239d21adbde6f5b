/*
 * Checks the parameter table against three neighbours: the parameters a constructed processor
 * exposes to a host, the id list and destination lookup of the dsp code, and the functions that
 * find or spell a family member by its numbers. For the host side, the fixture pairs a row with
 * the parameter at the row's index and hands both to a lambda, so a test states only the rule for
 * one pair. Expected ranges and texts are rebuilt there from the row's own fields, while the later
 * tests compare with ids and texts written out as literals.
 */
#include "dsp/modulation/ModDestinationTable.h"
#include "dsp/parameters/VoiceParameterIds.h"
#include "parameters/ParameterTable.h"
#include "processor/parameters/ParameterLayout.h"
#include "processor/parameters/ParameterText.h"
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>

// The table of parameter facts walked against what hosts see of the processor: every parameter
// one row, in order, with the row's kind, range, default, label and texts.
namespace
{
namespace params = quarlow::params;

// The plain juce::String constructor takes a const char* as ASCII, so row names and choice texts
// are wrapped to be decoded as UTF-8.
juce::String text (const char* utf8) { return juce::String (juce::CharPointer_UTF8 (utf8)); }

// Rebuilds the range a real parameter should have. The braces give start, end, interval, skew and
// symmetric skew, in that order.
juce::NormalisableRange<float> rangeOf (const params::Parameter& row)
{
    switch (row.shape)
    {
        case params::Shape::linear: return { row.start, row.end, 0.0f, 1.0f, false };
        // An interval of 1 snaps values to whole steps counted from the start; the 0 in the other
        // braced cases leaves them continuous.
        case params::Shape::stepped: return { row.start, row.end, 1.0f, 1.0f, false };
        // The skew comes from the two ends alone here; row.skew plays no part.
        case params::Shape::centred: return quarlow::skewedRange (row.start, row.end);
        case params::Shape::skewed: return { row.start, row.end, 0.0f, row.skew, false };
    }
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point at a new shape. A value outside the four gets JUCE's default range of 0 to 1.
    return {};
}

class ParameterTableTest : public ::testing::Test
{
protected:
    QuarlowAudioProcessor processor;

    // Rows index into the hosted array, so the size check has to come first. A failed ASSERT
    // leaves only the function it stands in: here it ends the walk, while inside a check lambda it
    // ends just that row and the walk goes on.
    template <typename Check>
    void forEachParameter (Check&& check)
    {
        const auto& hosted = processor.getParameters();
        ASSERT_EQ (hosted.size(), params::numParameters);
        for (const auto& row : params::table)
        {
            // getParameters hands out the base type; ranges and conversions need the ranged one,
            // so a parameter of another type fails here before it is used.
            auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hosted[row.index]);
            ASSERT_NE (parameter, nullptr) << row.id;
            SCOPED_TRACE (row.id);
            check (row, *parameter);
        }
    }
};
} // namespace

TEST_F (ParameterTableTest, EveryParameterHostsSeeIsOneRowInTheSameOrder)
{
    forEachParameter ([] (const params::Parameter& row, juce::RangedAudioParameter& parameter)
                      {
                          EXPECT_EQ (parameter.getParameterID(), row.id);
                          EXPECT_EQ (parameter.getParameterIndex(), row.index);
                          // The 100 is a length limit: a longer name would come back cut and fail
                          // the comparison.
                          EXPECT_EQ (parameter.getName (100), text (row.name));
                          EXPECT_EQ (parameter.getVersionHint(), row.versionHint);
                          EXPECT_EQ (parameter.isMetaParameter(), row.meta);
                          EXPECT_EQ (parameter.getCategory() == juce::AudioProcessorParameter::outputGain, row.outputGainCategory);
                          // The three casts work in both directions: a choice row must be an
                          // AudioParameterChoice and must also fail the casts to float and bool.
                          EXPECT_EQ (dynamic_cast<juce::AudioParameterFloat*> (&parameter) != nullptr, row.kind == params::Kind::real);
                          EXPECT_EQ (dynamic_cast<juce::AudioParameterChoice*> (&parameter) != nullptr, row.kind == params::Kind::choice);
                          EXPECT_EQ (dynamic_cast<juce::AudioParameterBool*> (&parameter) != nullptr, row.kind == params::Kind::toggle);
                      });
}

TEST_F (ParameterTableTest, RangesAndDefaultsAreTheOnesHostsSee)
{
    forEachParameter ([] (const params::Parameter& row, juce::RangedAudioParameter& parameter)
                      {
                          const auto& range = parameter.getNormalisableRange();
                          if (row.kind == params::Kind::real)
                          {
                              // The expected range is built from the row, so float equality is
                              // demanded field by field, without a tolerance.
                              const auto expected = rangeOf (row);
                              EXPECT_EQ (range.start, expected.start);
                              EXPECT_EQ (range.end, expected.end);
                              EXPECT_EQ (range.interval, expected.interval);
                              EXPECT_EQ (range.skew, expected.skew);
                              EXPECT_FALSE (range.symmetricSkew);
                          }
                          else
                          {
                              // JUCE's choice and bool classes build their range themselves, so
                              // only its two ends are compared with the row.
                              EXPECT_EQ (range.start, row.start);
                              EXPECT_EQ (range.end, row.end);
                          }
                          // The hosted default is a place from 0 to 1 and the row's is a plain
                          // value, so the row's is converted first. The way back gets a tolerance
                          // that grows with the value: a default of 1000 may be off by 0.01, one
                          // of 0.5 by 0.00001.
                          EXPECT_EQ (parameter.getDefaultValue(), parameter.convertTo0to1 (row.defaultValue));
                          // What a host's "reset to default" gives back, within the place's rounding.
                          EXPECT_NEAR (parameter.convertFrom0to1 (parameter.getDefaultValue()), row.defaultValue,
                                       1.0e-5f * std::max (1.0f, std::abs (row.defaultValue)));
                      });
}

TEST_F (ParameterTableTest, TextsAndLabelsFollowEachRowsRule)
{
    forEachParameter ([] (const params::Parameter& row, juce::RangedAudioParameter& parameter)
                      {
                          const auto& host = static_cast<juce::AudioProcessorParameter&> (parameter);
                          if (row.kind == params::Kind::real)
                          {
                              EXPECT_EQ (parameter.getLabel(), params::labelText (row.label));
                              const auto range = rangeOf (row);
                              // Sixty-five places with both ends included; sixty-fourths are exact
                              // in a float, so the place itself adds no rounding.
                              for (int i = 0; i <= 64; ++i)
                              {
                                  const float place = static_cast<float> (i) / 64.0f;
                                  const float value = parameter.convertFrom0to1 (place);
                                  EXPECT_EQ (host.getText (place, 0), quarlow::paramtext::formatValue (row.text, range, value, 0))
                                      << "at " << value;
                              }
                              // Leaves the lambda for this row only; what follows is for choices
                              // and toggles.
                              return;
                          }

                          // Both arms need one type, so a toggle gets an empty list, which is
                          // never indexed below.
                          const auto choices = row.kind == params::Kind::choice ? params::choiceTexts (row.choices)
                                                                                 : params::ChoiceTexts {};
                          const int count = row.kind == params::Kind::choice ? choices.size : 2;
                          // The row's end is the last index, so a list of four entries needs an
                          // end of 3.
                          ASSERT_EQ (static_cast<int> (row.end) + 1, count);
                          for (int i = 0; i < count; ++i)
                          {
                              const auto expected = row.kind == params::Kind::choice ? text (choices[i]) : juce::String (i == 1 ? "on" : "off");
                              EXPECT_EQ (host.getText (parameter.convertTo0to1 (static_cast<float> (i)), 0), expected);
                              // Reading back must give the same index, which also demands that the
                              // texts within one list differ: two equal texts could not return two
                              // indices.
                              EXPECT_EQ (parameter.convertFrom0to1 (host.getValueForText (expected)), static_cast<float> (i)) << expected;
                          }
                      });
}

TEST (ParameterTable, TheEnginesBindingAndDestinationsAreTheTables)
{
    int bound = 0;
    for (const auto& row : params::table)
    {
        SCOPED_TRACE (row.id);
        // Asked for every row, so for a row without a destination the lookup must return the same
        // value the row holds for that case.
        EXPECT_EQ (quarlow::dsp::destinationIndexForParameterId (row.id), row.destination);
        if (row.isBoundByVoice())
        {
            ++bound;
            // The slot is used as an index only after isBoundByVoice has said yes.
            EXPECT_STREQ (quarlow::dsp::voiceParameterIds[static_cast<std::size_t> (row.voiceSlot)], row.id);
        }
    }
    // The loop proves that a bound row names the id in its slot; the count then catches a slot
    // that no row claims, as long as ids in the table are unique.
    EXPECT_EQ (bound, quarlow::dsp::numVoiceParameters);
}

TEST (ParameterTable, FamilyMembersAreFoundByTheirNumbers)
{
    // Numbers count from 1. With two of them the first picks the modulator or macro and the second
    // its target.
    EXPECT_STREQ (params::macroValue (3).id, "macro3Value");
    EXPECT_STREQ (params::modSource (8).id, "mod8Source");
    EXPECT_STREQ (params::matrixMode (2).id, "matrix2Mode");
    EXPECT_STREQ (params::matrixCurve (5).id, "matrix5Curve");
    EXPECT_STREQ (params::modTargetDest (3, 7).id, "mod3Target7Dest");
    EXPECT_STREQ (params::modTargetDepth (8, 8).id, "mod8Target8Depth");
    EXPECT_STREQ (params::macroTargetDest (1, 1).id, "macro1Target1Dest");
    EXPECT_STREQ (params::macroTargetDepth (4, 8).id, "macro4Target8Depth");

    // Outside the counts there is no parameter: the id names none.
    for (const auto* row : { &params::macroValue (0), &params::macroValue (5), &params::modSource (9), &params::modTargetDepth (1, 0),
                             &params::modTargetDest (0, 1), &params::macroTargetDepth (5, 1), &params::macroTargetDest (1, 9) })
    {
        // A miss is a row with an empty id, not a null pointer, so .id can be read without a
        // check. Macro 5, source 9 and target 9 lie just past the last valid number, 0 just before
        // the first.
        EXPECT_STREQ (row->id, "");
        EXPECT_EQ (params::find (row->id), nullptr);
    }

    // Addresses are compared: find returns the table's own row, not a copy. Letter case counts.
    EXPECT_EQ (params::find ("filterCutoff"), &params::filterCutoff);
    EXPECT_EQ (params::find ("FilterCutoff"), nullptr);
    EXPECT_EQ (params::parameterForDestination (quarlow::dsp::destCutoff), &params::filterCutoff);
    // Pitch can be modulated but has no parameter behind it, so the lookup gives null.
    EXPECT_EQ (params::parameterForDestination (quarlow::dsp::destPitch), nullptr);
}

// The filter envelope moves the cutoff by up to 48 semitones; hosts showed its amount in dB.
TEST_F (ParameterTableTest, TheFilterEnvelopeAmountReadsInSemitones)
{
    auto& parameter = *processor.apvts.getParameter ("filterEnvAmount");
    const auto& host = static_cast<juce::AudioProcessorParameter&> (parameter);
    EXPECT_EQ (parameter.getLabel(), "st");

    // The texts are literals, not formatter output, so a change of unit or of digits in the
    // formatter shows up here. These values show three digits: 12.0, 7.50, 0.00.
    struct Row
    {
        float semitones;
        const char* text;
    };
    for (const auto& row : { Row { 12.0f, "12.0 st" }, Row { -7.5f, "-7.50 st" }, Row { 0.0f, "0.00 st" }, Row { 48.0f, "48.0 st" } })
    {
        EXPECT_EQ (host.getText (parameter.convertTo0to1 (row.semitones), 0), row.text);
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (host.getValueForText (row.text)), row.semitones) << row.text;
    }

    for (const auto& typed : { "+12 st", "12st", "12 ST", "12" })
        EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (host.getValueForText (typed)), 12.0f) << typed;
}

TEST (ParameterTable, FamilyIdsAreSpelledTheSameWayForAnyNumbers)
{
    using F = params::Family;
    EXPECT_EQ (params::familyId (F::modTargetDest, 3, 7), params::modTargetDest (3, 7).id);
    EXPECT_EQ (params::familyId (F::macroValue, 4), params::macroValue (4).id);
    EXPECT_EQ (params::familyId (F::matrixCurve, 8), params::matrixCurve (8).id);
    // familyId only spells the id and checks no counts: 12 and even -1 go into the text as they
    // are, where modSource (9) gives the row with the empty id.
    EXPECT_EQ (params::familyId (F::modTargetDepth, 12, 1), "mod12Target1Depth");
    EXPECT_EQ (params::familyId (F::macroTargetDest, -1, 100), "macro-1Target100Dest");
}
