/*
 * Pins the exact text of the sound controls' formatters, sign characters included: the level,
 * decibel and cents texts take the typographic minus, while semitones and degrees keep the ASCII
 * hyphen. Many table rows sit where a text changes form, such as rounding ties, the OFF floor and
 * the step to kHz.
 */
#include "ui/widgets/CardKnobs.h"
#include "ui/widgets/SoundValueFormats.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace quarlow::ui::widgets;

const juce::String minus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
const juce::String degree (juce::CharPointer_UTF8 ("\xc2\xb0"));

TEST (SoundValueFormats, TextsOfTheSoundControls)
{
    struct Case { std::function<juce::String (double)> format; double value; juce::String expected; };
    // 12.5 goes to 12 and 37.5 to 38, the even neighbour. levelFormatter says OFF from -90 down,
    // yet decibelText prints that value. hertzText picks its unit before rounding, so 999.6 reads
    // 1000 Hz, not 1 kHz.
    const Case cases[] = {
        { formatPercent, 0.125, "12%" },   // ties to even
        { formatPercent, 0.375, "38%" },
        { pulseWidthText, 0.05, "5.0%" },
        { pulseWidthText, 0.12, "12%" },
        { pulseWidthText, 0.125, "12%" },
        { semitoneText, 0.0, "0 st" },
        { semitoneText, 7.0, "+7 st" },
        { semitoneText, -3.0, "-3 st" },
        { levelFormatter, -6.5, minus + "6.5 dB" },
        { levelFormatter, -12.0, minus + "12 dB" },
        { levelFormatter, -90.0, "OFF" },
        { levelFormatter, -120.0, "OFF" },
        { levelFormatter, -89.9, minus + "89.9 dB" },
        { decibelText, -90.0, minus + "90 dB" },
        { decibelText, 0.0, "0.0 dB" },
        { degreesText, 0.0, "0" + degree },
        { degreesText, 45.0, "+45" + degree },
        { degreesText, -30.0, "-30" + degree },
        { hertzText, 999.6, "1000 Hz" },
        { hertzText, 1000.0, "1 kHz" },
        { hertzText, 1500.0, "1.5 kHz" },
        { hertzText, 12000.0, "12 kHz" },
        { hertzText, 20.5, "20 Hz" },
        { centsText, -12.0, minus + "12 ct" },
        { centsText, 12.25, "12.25 ct" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (c.format (c.value), c.expected) << c.value;
}

TEST (SoundValueFormats, SignedIntegers)
{
    // The first flag puts a plus on positive numbers; zero stays unsigned even so.
    EXPECT_EQ (formatSignedInteger (-4, true, true), minus + "4");
    EXPECT_EQ (formatSignedInteger (-4, false, false), "-4");
    EXPECT_EQ (formatSignedInteger (0, true, false), "0");
    EXPECT_EQ (formatSignedInteger (5, true, false), "+5");
    EXPECT_EQ (formatSignedInteger (5, false, false), "5");
}
} // namespace
