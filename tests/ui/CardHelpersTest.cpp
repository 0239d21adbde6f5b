/*
 * Checks the helpers behind the knobs and effect cards: how values turn into text, which detents a
 * parameter id gets, and where the layout functions put their rectangles. FormatRow pairs a
 * formatter and a value with the exact text expected, and expectFormats runs the shared table
 * under the plain locale and again while a NumericLocale holds a German one in force. The last
 * test reuses the row type with parameter ids as names and sends each value through a real
 * processor's parameter before formatting it again. The layout tests pass fixed bounds and compare
 * whole pixels, so they need no window.
 */
#include "processor/QuarlowAudioProcessor.h"
#include "UiTestSupport.h"
#include "ui/FormatNumber.h"
#include "ui/widgets/CardKnobs.h"
#include "ui/widgets/EffectCardLayout.h"
#include "ui/widgets/EffectValueFormats.h"
#include "ui/widgets/FlexLayout.h"
#include "ui/widgets/SoundValueFormats.h"
#include "ui/views/PerformValueText.h"

#include <clocale>
#include <functional>
#include <utility>

namespace
{
using namespace quarlow::ui::widgets;
namespace fmt = quarlow::ui::widgets::effect_formats;

// One formatter call and the text it must give.
struct FormatRow
{
    // Labels failures in the shared table, but doubles as the parameter id to look up in the
    // round-trip test.
    const char* name;
    std::function<juce::String (double)> format;
    double value;
    // The shared table keeps to ASCII because expectFormats hands this pointer straight to
    // juce::String; the round-trip test wraps it in CharPointer_UTF8, as some of its rows hold
    // U+2212.
    const char* expected;
};

// The rows sit on both sides of each switch of units: 99.6 stays in milliseconds and rounds to
// "100 ms", while 99.99999 is near enough to 100 to take the seconds form. Exact halves go to the
// even neighbour: 0.125 is 12.5 percent and shows 12%, 0.375 is 37.5 and shows 38%.
const FormatRow formatRows[] = {
    { "TIME", fmt::millisecondsOrSeconds, 99.4, "99 ms" },
    { "TIME", fmt::millisecondsOrSeconds, 99.6, "100 ms" },
    { "TIME", fmt::millisecondsOrSeconds, 100.0, "0.10 s" },
    { "TIME", fmt::millisecondsOrSeconds, 99.99999, "0.10 s" }, // 100 back through a parameter's range
    { "TIME", fmt::millisecondsOrSeconds, 1500.0, "1.50 s" },
    { "RATE", fmt::hertzOrKilohertz, 999.4, "999 Hz" },
    { "RATE", fmt::hertzOrKilohertz, 999.6, "1000 Hz" },
    { "RATE", fmt::hertzOrKilohertz, 1000.0, "1.0 kHz" },
    { "RATE", fmt::hertzOrKilohertz, 999.9999, "1.0 kHz" }, // 1000 back through a parameter's range
    { "RATE", fmt::hertzOrKilohertz, 22050.0, "22.1 kHz" },
    { "percent", formatPercent, 0.3, "30%" },
    { "percent", formatPercent, 0.125, "12%" },
    { "percent", formatPercent, 0.375, "38%" },
    { "percent", formatPercent, 0.005, "0%" },
    { "LOW", fmt::signedDecibels, -3.2, "-3.2 dB" },
    { "LOW", fmt::signedDecibels, 6.0, "6.0 dB" },
    { "X-LOW", fmt::wholeHertz, 1234.6, "1235 Hz" },
    { "BITS", fmt::bits, 7.5, "7.5 b" },
    { "CEIL", fmt::decibels, -0.3, "-0.3 dB" },
    { "PRE", fmt::wholeMilliseconds, 10.4, "10 ms" },
    { "MOD RATE", fmt::rate, 0.6, "0.60 Hz" },
};

// Uses whatever numeric locale is in force when it is called; localeName is printed on failure and
// switches nothing.
void expectFormats (const char* localeName)
{
    for (const auto& row : formatRows)
        EXPECT_EQ (row.format (row.value), juce::String (row.expected)) << row.name << " " << row.value << " under " << localeName;
}

// The host may set LC_NUMERIC; value texts must not follow it.
class NumericLocale
{
public:
    // A null name asks setlocale for the current locale without changing it. The second call
    // returns null if the named locale is not installed, which leaves the old one in force and
    // makes active false.
    explicit NumericLocale (const char* name)
        : previous (std::setlocale (LC_NUMERIC, nullptr)), active (std::setlocale (LC_NUMERIC, name) != nullptr)
    {
    }
    // Runs on a skipped or failed test too, so the comma locale cannot leak into the tests that
    // follow.
    ~NumericLocale() { std::setlocale (LC_NUMERIC, previous.c_str()); }
    bool isActive() const { return active; }

private:
    // A copy, because the next setlocale call may overwrite the string the first one returned. It
    // must stay declared before active: members are initialised in declaration order, and the old
    // name has to be read before the switch.
    std::string previous;
    bool active;
};

TEST (CardHelpers, ValueTextsRoundAsTheCardsShowThem)
{
    expectFormats ("C");
}

TEST (CardHelpers, ValueTextsKeepTheirPointUnderACommaLocale)
{
    // Stays alive to the end of the test, so each check below runs under the comma locale.
    NumericLocale german ("de_DE.UTF-8");
    // Without this check a missing locale would leave the old one in force, and the table would
    // pass without testing anything new.
    if (! german.isActive())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/install-deps.sh installs locales-all)";
    ASSERT_EQ (juce::String (std::localeconv()->decimal_point), ","); // the locale really is in force
    expectFormats ("de_DE.UTF-8");
    // Zero decimals asks for the general form, which prints the digits the value needs; it has to
    // keep its point as well.
    EXPECT_EQ (quarlow::ui::formatNumber (12.25, 0, false, false), "12.25");
}

TEST (CardHelpers, SignedNumberText)
{
    using quarlow::ui::formatNumber;
    // After the value come the number of decimals, a plus for positive values, U+2212 in place of
    // the ASCII hyphen and, last, a plus for zero too.
    EXPECT_EQ (formatNumber (-3.25, 2, true, false), "-3.25");
    // The literal is split after the three bytes of U+2212, since a hex escape would otherwise
    // swallow the digit 3 that follows.
    EXPECT_EQ (formatNumber (-3.2, 1, false, true), juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92" "3.2")));
    EXPECT_EQ (formatNumber (2.0, 1, true, false), "+2.0");
    EXPECT_EQ (formatNumber (0.0, 1, true, false), "0.0");
    EXPECT_EQ (formatNumber (0.0, 1, true, false, true), "+0.0");
    // The general form drops a needless point, so 12.0 gives "12", and keeps six significant
    // digits, so 123.4567 gives "123.457".
    EXPECT_EQ (formatNumber (12.0, 0, false, false), "12");
    EXPECT_EQ (formatNumber (123.4567, 0, false, false), "123.457");
}

TEST (CardHelpers, AValueThatRoundsToZeroShowsNoSign)
{
    // A knob a hair below zero showed "-0.0 dB"; typed back, that text reads 0 and shows "0.0 dB".
    using quarlow::ui::formatNumber;
    // decibelText writes U+2212 where fmt::decibels writes the ASCII hyphen, so the same kind of
    // value needs two expected spellings.
    const juce::String unicodeMinus (juce::CharPointer_UTF8 ("\xe2\x88\x92"));
    // The sign has to follow the rounded text, not the raw value: at one decimal -0.04 becomes 0.0
    // and loses its minus, while -0.06 becomes -0.1 and keeps it. The same holds for a plus, and
    // for negative zero.
    const std::pair<juce::String, juce::String> rows[] = {
        { formatNumber (-0.04, 1), "0.0" },
        { formatNumber (-0.004, 2, false, true), "0.00" },
        { formatNumber (-0.0, 1), "0.0" },
        { formatNumber (-0.0, 0), "0" },
        { formatNumber (0.04, 1, true), "0.0" },
        { formatNumber (-0.04, 1, true, false, true), "+0.0" },
        { formatNumber (-0.06, 1), "-0.1" },
        { formatNumber (0.06, 1, true), "+0.1" },
        { formatNumber (-0.04, 1, false, true), "0.0" },
        { formatNumber (-0.0001, 0), "-0.0001" }, // the general form rounds nothing away
        { fmt::decibels (-0.02), "0.0 dB" },
        { fmt::signedDecibels (-0.02), "0.0 dB" },
        { fmt::decibels (-0.3), "-0.3 dB" },
        { decibelText (-0.04), "0.0 dB" },
        { decibelText (-0.4), unicodeMinus + "0.4 dB" },
        { pulseWidthText (-0.0004), "0.0%" },
    };
    for (const auto& [shown, expected] : rows)
        EXPECT_EQ (shown, expected);
}

TEST (CardHelpers, DetentsByParameterId)
{
    struct Row
    {
        const char* id;
        bool has;
        double value, width, strength;
    };
    // Ids must match whole: "crushMixX" merely starts with a known id and gets no detent, and
    // neither does the empty id.
    const Row rows[] = {
        { "crushMix", true, 0.5, 0.04, 0.76 },      { "osc2Fine", true, 0.0, 1.25, 0.82 },
        { "postEqTilt", true, 0.0, 0.5, 0.82 },     { "limiterCeilingDb", true, 0.0, 0.5, 0.82 },
        { "lfo1Phase", true, 0.0, 3.0, 0.78 },      { "osc2DetuneHz", true, 0.0, 0.35, 0.82 },
        { "delayTimeMs", false, 0, 0, 0 },          { "", false, 0, 0, 0 },
        { "crushMixX", false, 0, 0, 0 },
    };
    for (const auto& row : rows)
    {
        const auto detents = knobDetentsFor (row.id);
        // Has to be an ASSERT, as the checks below read detents[0], which an empty list does not
        // have.
        ASSERT_EQ (detents.size(), row.has ? 1u : 0u) << row.id;
        if (! row.has)
            continue;
        EXPECT_DOUBLE_EQ (detents[0].value, row.value) << row.id;
        EXPECT_DOUBLE_EQ (detents[0].width, row.width) << row.id;
        EXPECT_DOUBLE_EQ (detents[0].strength, row.strength) << row.id;
    }
}

TEST (CardHelpers, KnobFactoryKeepsTheKnobsOwnTextWithoutAFormatter)
{
    // No formatter is given here, so the knob falls back on its own text for 0.25; the second knob
    // turns the same value into 25% through formatPercent.
    auto plain = makeKnob ("RATE", {}, 0, false, false);
    auto formatted = makeDefaultKnob ("MIX", formatPercent);
    EXPECT_EQ (plain->getLabel(), "RATE");
    EXPECT_EQ (plain->getTitle(), "RATE");
    EXPECT_EQ (plain->formatValue (0.25), "0.25");
    EXPECT_EQ (formatted->formatValue (0.25), "25%");
}

TEST (CardHelpers, FlexHelpersLayTheItemsAlongTheirDirection)
{
    juce::Component a, b;
    // Margins run top, right, bottom, left, so b starts 4 below the end of a: 10 + 30 + 4 = 44.
    // Stretch gives both the full width of 100.
    layoutColumn ({ juce::FlexItem (a).withHeight (30.0f), juce::FlexItem (b).withHeight (20.0f).withMargin ({ 4, 0, 0, 0 }) },
                  { 10.0f, 10.0f, 100.0f, 200.0f }, juce::FlexBox::AlignItems::stretch);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (10, 10, 100, 30));
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (10, 44, 100, 20));

    // Centring in a row 50 high puts items 10 high at (50 - 10) / 2 = 20. Neither item grows, so b
    // starts where a ends.
    layoutRow ({ juce::FlexItem (a).withWidth (30.0f).withHeight (10.0f), juce::FlexItem (b).withWidth (20.0f).withHeight (10.0f) },
               { 0.0f, 0.0f, 100.0f, 50.0f }, juce::FlexBox::AlignItems::center);
    EXPECT_EQ (a.getBounds(), juce::Rectangle<int> (0, 20, 30, 10));
    EXPECT_EQ (b.getBounds(), juce::Rectangle<int> (30, 20, 20, 10));
}

std::vector<int> xs (const std::vector<juce::Rectangle<int>>& rects)
{
    std::vector<int> result;
    for (auto& r : rects)
        result.push_back (r.getX());
    return result;
}

std::vector<int> widths (const std::vector<juce::Rectangle<int>>& rects)
{
    std::vector<int> result;
    for (auto& r : rects)
        result.push_back (r.getWidth());
    return result;
}

TEST (CardHelpers, EffectCardLayout)
{
    const EffectCardLayoutSpec shared { DropdownBand::single, 200 };

    auto full = layoutEffectCard ({ 0, 0, 264, 288 }, shared, 1, 4);
    // Four 44 px knobs with 8 px gaps fill the 200 px row, which is centred in the 232 px left
    // inside 16 px margins: 16 + (232 - 200) / 2 = 32.
    EXPECT_EQ (xs (full.knobs), (std::vector<int> { 32, 84, 136, 188 }));
    EXPECT_EQ (widths (full.knobs), (std::vector<int> { 44, 44, 44, 44 }));
    EXPECT_EQ (full.knobs[0].getY(), 16 + 40 + 72 + 12);
    EXPECT_EQ (full.knobs[0].getHeight(), 104);
    EXPECT_EQ (full.boxes.at (0), juce::Rectangle<int> (16, 56, 232, 72));

    auto narrow = layoutEffectCard ({ 0, 0, 120, 288 }, shared, 1, 4);
    // 88 px remain inside the margins: one knob of 44, a gap of 8, then 36 for the second and
    // nothing for the others. They keep their places in the list with zero width.
    EXPECT_EQ (widths (narrow.knobs), (std::vector<int> { 44, 36, 0, 0 }));
    EXPECT_EQ (narrow.knobs[0].getX(), 16);

    // A 150 px content area leaves a 26 px strip: the box rises by half the shortfall.
    auto shallow = layoutEffectCard ({ 0, 0, 264, 182 }, shared, 1, 4);
    // The strip starts at 140 and the knob box is 104 high, so it lacks 78 and rises by 39.
    EXPECT_EQ (shallow.knobs[0].getY(), 101);

    auto multiband = layoutEffectCard ({ 0, 0, 424, 288 }, { DropdownBand::modeRow, 304 }, 3, 6);
    EXPECT_EQ (xs (multiband.boxes), (std::vector<int> { 60, 172, 284 }));
    // The third box takes what the 304 px row has left: 304 - 2 * (104 + 8) = 80.
    EXPECT_EQ (widths (multiband.boxes), (std::vector<int> { 104, 104, 80 }));
    EXPECT_EQ (xs (multiband.knobs), (std::vector<int> { 60, 112, 164, 216, 268, 320 }));

    auto limiter = layoutEffectCard ({ 0, 0, 314, 288 }, { DropdownBand::reserved, 96 }, 0, 2);
    EXPECT_TRUE (limiter.boxes.empty());
    // A reserved band holds no box but still takes its height, so the knobs line up with those of
    // cards that have a dropdown.
    EXPECT_EQ (limiter.knobs[0].getY(), 140);
    EXPECT_EQ (xs (limiter.knobs), (std::vector<int> { 109, 161 }));

    auto reverb = layoutEffectCard ({ 0, 0, 314, 288 }, { DropdownBand::none, 252 }, 0, 5);
    // Without a band the knobs move up to 16 + 40 = 56.
    EXPECT_EQ (reverb.knobs[0].getY(), 56);

    // Nothing left: no negative sizes, and a row of no width places no boxes.
    auto none = layoutEffectCard ({ 0, 0, 20, 20 }, { DropdownBand::modeRow, 304 }, 3, 6);
    EXPECT_TRUE (none.boxes.empty());
    for (auto& knob : none.knobs)
        EXPECT_EQ (knob.getWidth(), 0);
}
// A value typed at a switch of units or decimals comes back through its parameter's range a hair
// off; it must still show as the value typed does, or typing back the shown text shows another.
TEST (CardHelpers, AValueBackFromItsParameterShowsAsTheValueTyped)
{
    QuarlowAudioProcessor processor;
    const FormatRow rows[] = {
        { "delayTimeMs", fmt::millisecondsOrSeconds, 100.0, "0.10 s" },
        { "limiterReleaseMs", fmt::millisecondsOrSeconds, 100.0, "0.10 s" },
        { "delayTone", fmt::hertzOrKilohertz, 1000.0, "1.0 kHz" },
        { "crushRateHz", fmt::hertzOrKilohertz, 1000.0, "1.0 kHz" },
        { "noiseHpf", hertzText, 1000.0, "1 kHz" },
        { "noiseLevel", decibelText, -10.0, "\u221210 dB" },
        { "osc1Level", levelFormatter, -10.0, "\u221210 dB" },
        { "osc1PulseWidth", pulseWidthText, 0.1, "10%" },
        { "glideTime", glideTimeText, 1.0, "1.00 s" },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto* parameter = processor.apvts.getParameter (row.name);
        ASSERT_NE (parameter, nullptr);
        // Checks the text before the trip, so that a failure after it can be blamed on the round
        // trip alone.
        ASSERT_EQ (row.format (row.value), juce::String (juce::CharPointer_UTF8 (row.expected)));
        // The parameter works on a float between 0 and 1, and scaling there and back is where the
        // hair is lost.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) row.value));
        const double back = parameter->convertFrom0to1 (parameter->getValue());
        EXPECT_EQ (row.format (back), juce::String (juce::CharPointer_UTF8 (row.expected))) << "back as " << back;
    }
}
} // namespace
