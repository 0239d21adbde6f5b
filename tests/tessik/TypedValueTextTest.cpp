#include "tessik/widgets/TypedValueText.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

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

namespace
{
struct ReadingRow
{
    const char* typed;
    const char* shown;
    double minimum, maximum;
    std::optional<double> read;
};

// A clamping reader of "number unit" in hertz, seconds, plain numbers or fractions for percent,
// as a control bound to a parameter reads; nothing for a text that starts with no number.
std::optional<double> readClamped (const juce::String& text, double minimum, double maximum)
{
    const auto trimmed = text.trim();
    if (! (trimmed[0] == '-' || juce::CharacterFunctions::isDigit (trimmed[0]) || trimmed[0] == '.'))
        return std::nullopt;
    const double scale = trimmed.endsWithIgnoreCase ("kHz") ? 1000.0
                         : trimmed.endsWithIgnoreCase ("ms") ? 0.001
                         : trimmed.endsWith ("%")            ? 0.01
                                                             : 1.0;
    return juce::jlimit (minimum, maximum, trimmed.getDoubleValue() * scale);
}

// A level shown as "OFF" at and below -90 dB.
juce::String levelText (double db) { return db <= -90.0 ? juce::String ("OFF") : juce::String (db, 1) + " dB"; }

void expectReadings (const std::vector<ReadingRow>& rows, const tessik::widgets::ShownText& textAt)
{
    for (const auto& row : rows)
    {
        const auto read = [&row] (const juce::String& text) { return readClamped (text, row.minimum, row.maximum); };
        const auto value = tessik::widgets::readTypedText (juce::String::fromUTF8 (row.typed), row.shown, read, row.minimum, row.maximum, textAt);
        ASSERT_EQ (value.has_value(), row.read.has_value()) << "'" << row.typed << "' over '" << row.shown << "'";
        if (value)
        {
            EXPECT_NEAR (*value, *row.read, 1.0e-9) << "'" << row.typed << "' over '" << row.shown << "'";
        }
    }
}
} // namespace

// A bare number read in the shown unit lands in the range or is held at the nearer end; only
// over a scaled unit (kHz, s) is a number ten or more times the top read in the base unit. Below
// the bottom it is held there, never read in a larger unit.
TEST (TypedValueText, ABareNumberPastAnEndIsHeldThereUnlessTenTimesPastAScaledTop)
{
    expectReadings ({
        // Hertz held, kHz shown from 1 kHz on, 20 Hz to 20 kHz.
        { "2", "1.2 kHz", 20.0, 20000.0, 2000.0 },
        { "20", "1.2 kHz", 20.0, 20000.0, 20000.0 },
        { "20.1", "1.2 kHz", 20.0, 20000.0, 20000.0 },
        { "20,5", "1.2 kHz", 20.0, 20000.0, 20000.0 },
        { "25", "1.2 kHz", 20.0, 20000.0, 20000.0 },
        { "199", "1.2 kHz", 20.0, 20000.0, 20000.0 },
        { "200", "1.2 kHz", 20.0, 20000.0, 200.0 }, // ten times the top: hertz
        { "800", "1.2 kHz", 20.0, 20000.0, 800.0 },
        { "50000", "1.2 kHz", 20.0, 20000.0, 20000.0 }, // in hertz, still past the top
        { "0.01", "1.2 kHz", 20.0, 20000.0, 20.0 },
        { "0", "1.2 kHz", 20.0, 20000.0, 20.0 },
        { "-5", "1.2 kHz", 20.0, 20000.0, 20.0 },
        { "800", "500 Hz", 20.0, 20000.0, 800.0 },
        { "80000", "500 Hz", 20.0, 20000.0, 20000.0 },
        { "5", "500 Hz", 20.0, 20000.0, 20.0 }, // never kilohertz
        { "3 kHz", "1.2 kHz", 20.0, 20000.0, 3000.0 },
        { "30 kHz", "1.2 kHz", 20.0, 20000.0, 20000.0 },
        { "200 Hz", "1.2 kHz", 20.0, 20000.0, 200.0 },

        // Seconds held, s shown from 1 s on, 1 ms to 8 s.
        { "0.4", "1.50 s", 0.001, 8.0, 0.4 },
        { "8", "1.50 s", 0.001, 8.0, 8.0 },
        { "10", "1.50 s", 0.001, 8.0, 8.0 },
        { "79", "1.50 s", 0.001, 8.0, 8.0 },
        { "80", "1.50 s", 0.001, 8.0, 0.08 },
        { "500", "1.50 s", 0.001, 8.0, 0.5 },
        { "0.0001", "1.50 s", 0.001, 8.0, 0.001 },
        { "-2", "1.50 s", 0.001, 8.0, 0.001 },
        { "9000", "300ms", 0.001, 8.0, 8.0 },
        { "0.5", "300ms", 0.001, 8.0, 0.001 }, // half a millisecond, never half a second
        // A top below 10 s: "10" is the top.
        { "10", "1.5s", 0.0, 2.0, 2.0 },
        { "20", "1.5s", 0.0, 2.0, 0.02 },

        // Plain units have no smaller one: held at the nearer end however far past.
        { "150", "70%", 0.0, 1.0, 1.0 },
        { "5000", "70%", 0.0, 1.0, 1.0 },
        { "-3", "70%", 0.0, 1.0, 0.0 },
        { "12", "-6.0 dB", -60.0, 6.0, 6.0 },
        { "600", "-6.0 dB", -60.0, 6.0, 6.0 },
        { "-100", "-6.0 dB", -60.0, 6.0, -60.0 },
        { "9000", "250 ms", 0.001, 1.5, 1.5 },

        { "abc", "1.50 s", 0.001, 8.0, std::nullopt },
        { "", "1.2 kHz", 20.0, 20000.0, std::nullopt },
    }, {});
}

// "OFF" where a control shows it at an end of its range sets that end, in any case and with
// blanks around it; elsewhere it is no value. A number typed over "OFF" is read as it is.
TEST (TypedValueText, OffTypedWhereAnEndShowsOffSetsThatEnd)
{
    expectReadings ({
        { "OFF", "-12.0 dB", -120.0, 0.0, -120.0 },
        { " off ", "-12.0 dB", -120.0, 0.0, -120.0 },
        { "Off", "OFF", -120.0, 0.0, -120.0 },
        { "-6", "OFF", -120.0, 0.0, -6.0 },
        { "-200", "OFF", -120.0, 0.0, -120.0 },
        { "OF", "-12.0 dB", -120.0, 0.0, std::nullopt },
        { "OFF dB", "-12.0 dB", -120.0, 0.0, std::nullopt },
    }, levelText);

    // A range whose top is off.
    expectReadings ({ { "off", "12.0 dB", 0.0, 120.0, 120.0 } }, [] (double v) { return levelText (-v); });

    // No end shows "OFF": nothing to read.
    expectReadings ({ { "OFF", "-12.0 dB", -60.0, 0.0, std::nullopt } }, [] (double v) { return juce::String (v, 1) + " dB"; });
}
