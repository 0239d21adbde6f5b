/*
 * Checks the table that links parameter ids to modulation destinations against the processor's
 * real parameters, the id lookup and the list of choices, and pins which destination indices
 * accept a set.
 */
#include "dsp/modulation/ModDestinationTable.h"
#include "dsp/modulation/ModMatrixTypes.h"
#include "processor/parameters/ParameterChoices.h"
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>
#include <set>

using namespace quarlow::dsp;

TEST (ModDestinationTable, EveryRowNamesARealParameterAndItsDestination)
{
    QuarlowAudioProcessor processor;
    std::set<int> destinations;
    for (const auto& row : modDestinationParameterTable)
    {
        EXPECT_NE (processor.apvts.getParameter (row.parameterId), nullptr) << row.parameterId;
        EXPECT_EQ (destinationIndexForParameterId (row.parameterId), row.destination) << row.parameterId;
        // The set drops duplicates, so its size equals the row count only if no two rows share a
        // destination.
        destinations.insert (row.destination);
    }
    EXPECT_EQ (destinations.size(), modDestinationParameterTable.size()) << "one row per destination";
    for (int d : { destOff, destAmp, destPitch })
        EXPECT_EQ (destinations.count (d), 0u) << d;
    EXPECT_EQ (quarlow::choices::modDestination.size(), numModDestinations);
}

TEST (ModDestinationTable, LookupIsExact)
{
    struct Row
    {
        const char* id;
        int expected;
    };
    // Ids that match no row expect 0; a changed capital or a trailing space is enough to miss.
    const Row rows[] = {
        { "osc1Semitone", 55 }, { "filterCutoff", 1 }, { "FilterCutoff", 0 }, { "amp", 0 },
        { "macro4Value", 54 },  { "", 0 },             { "filterCutoff ", 0 }, { "postEqNotchHz", 34 },
    };
    for (const auto& row : rows)
        EXPECT_EQ (destinationIndexForParameterId (row.id), row.expected) << '"' << row.id << '"';
}

TEST (ModDestinationTable, SettableDestinations)
{
    for (int d = 0; d < numModDestinations; ++d)
    {
        // Indices 0, 7, 12 and those from 35 up must refuse, among them 54 and 55, which the
        // lookup does return.
        const bool expected = (d >= 1 && d <= 6) || (d >= 8 && d <= 11) || (d >= 13 && d <= 34);
        EXPECT_EQ (destinationAcceptsSet (d), expected) << d;
    }
}
