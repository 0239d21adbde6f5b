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

// The reading a control makes of a typed text with its own clamping reader: over a scaled unit a
// bare number that would land outside the range is read in the base unit instead; anything else
// is read as handed on above.
TEST (TypedValueText, ABareNumberPastTheRangeInAScaledUnitIsReadInTheBaseUnit)
{
    const struct
    {
        const char* typed;
        const char* shown;
        double minimum, maximum;
        std::optional<double> read;
    } rows[] = {
        // Hertz held, kHz shown from 1 kHz on.
        { "800", "1.2 kHz", 20.0, 20000.0, 800.0 },
        { "2", "1.2 kHz", 20.0, 20000.0, 2000.0 },
        { "20", "1.2 kHz", 20.0, 20000.0, 20000.0 }, // the maximum itself is inside
        { "20,5", "1.2 kHz", 20.0, 20000.0, 20.5 },
        { "800", "500 Hz", 20.0, 20000.0, 800.0 },
        { "80000", "500 Hz", 20.0, 20000.0, 20000.0 }, // the base unit shown: clamped as typed
        { "3 kHz", "1.2 kHz", 20.0, 20000.0, 3000.0 },
        { "30 kHz", "1.2 kHz", 20.0, 20000.0, 20000.0 }, // a unit typed is kept
        // Seconds held, s shown from 1 s on.
        { "500", "1.50 s", 0.001, 8.0, 0.5 },
        { "0.4", "1.50 s", 0.001, 8.0, 0.4 },
        { "8", "1.50 s", 0.001, 8.0, 8.0 },
        { "-2", "1.50 s", 0.001, 8.0, 0.001 },
        { "abc", "1.50 s", 0.001, 8.0, std::nullopt },
    };

    for (const auto& row : rows)
    {
        // A clamping reader of "number unit" in hertz or seconds.
        const auto read = [&row] (const juce::String& text) -> std::optional<double>
        {
            const auto trimmed = text.trim();
            if (! (trimmed[0] == '-' || juce::CharacterFunctions::isDigit (trimmed[0]) || trimmed[0] == '.'))
                return std::nullopt;
            const double scale = trimmed.endsWithIgnoreCase ("kHz") ? 1000.0 : trimmed.endsWithIgnoreCase ("ms") ? 0.001 : 1.0;
            return juce::jlimit (row.minimum, row.maximum, trimmed.getDoubleValue() * scale);
        };
        const auto value = tessik::widgets::readTypedText (row.typed, row.shown, read, row.minimum, row.maximum);
        ASSERT_EQ (value.has_value(), row.read.has_value()) << "'" << row.typed << "' over '" << row.shown << "'";
        if (value)
        {
            EXPECT_NEAR (*value, *row.read, 1.0e-9) << "'" << row.typed << "' over '" << row.shown << "'";
        }
    }
}
