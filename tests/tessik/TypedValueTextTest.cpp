#include "tessik/widgets/TypedValueText.h"

#include <gtest/gtest.h>

// What a control hands its reader for a text typed over the value text it showed: a bare number
// takes the shown unit when it is one the reader knows, a decimal comma becomes a point, and
// anything else passes as typed.
TEST (TypedValueText, ABareNumberTakesTheShownUnitAndACommaIsADecimalPoint)
{
    const struct
    {
        const char* typed;
        const char* shown;
        const char* handedOn;
    } rows[] = {
        { "20", "300ms", "20 ms" },
        { "0.4", "1.50 s", "0.4 s" },
        { "-3", "+12.0 st", "-3 st" },
        { " 3 ", "2.5 kHz", "3 kHz" },
        { "700", "500 Hz", "700 Hz" },
        { "50", "70%", "50 %" },
        { "-6", "-12.0 dB", "-6 dB" },
        { "+4", "-3.0 ct", "+4 ct" },
        { ".5", "2.00 s", ".5 s" },
        { "\xe2\x88\x92" "2", "1.0 dB", "\xe2\x88\x92" "2 dB" }, // a typographic minus
        { "0,3", "0.20 s", "0.3 s" },
        { "0,3s", "0.20 s", "0.3s" },
        { "12,5", "70%", "12.5 %" },

        // Kept as typed: a unit, an exponent or a suffix of its own, or no number at all.
        { "300ms", "1.5s", "300ms" },
        { "2.5k", "500 Hz", "2.5k" },
        { "1e3", "500 Hz", "1e3" },
        { "abc", "300ms", "abc" },
        { "-", "300ms", "-" },
        { "", "300ms", "" },
        { "1,000,000", "500 Hz", "1,000,000" }, // more than one comma is no decimal comma

        // Kept, apart from the comma: the shown text has no unit the reader knows.
        { "60", "C3", "60" },
        { "3", "1/4", "3" },
        { "-6", "OFF", "-6" },
        { "120", "120.0", "120" },
        { "7", "7.5 b", "7" },
        { "90", "45 deg", "90" },
        { "2", "", "2" },
    };
    for (const auto& row : rows)
        EXPECT_EQ (tessik::widgets::typedTextInShownUnit (juce::String::fromUTF8 (row.typed), juce::String::fromUTF8 (row.shown)),
                   juce::String::fromUTF8 (row.handedOn))
            << "'" << row.typed << "' over '" << row.shown << "'";
}
