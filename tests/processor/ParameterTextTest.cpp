/*
 * Pins down how a parameter's value becomes the text a host shows, and how typed text becomes a
 * value again. Sample parameters, each an id, a name and a range, feed lists of literal rows,
 * which go either straight to the formatter and parser or through a JUCE parameter built with the
 * same attributes. Three scales meet: the plain value in the parameter's unit, the place from 0 to
 * 1 a host holds, and the text. parseValueText clamps to the range it is given and may return
 * nothing, while the attributes' text function returns a number for rejected text too and leaves
 * the clamping of that number to the parameter.
 */
#include "processor/parameters/ParameterText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

using quarlow::parseValueText;
namespace paramtext = quarlow::paramtext;

namespace
{
// The last three fields are interval, skew and symmetric skew. Interval 0 leaves values unsnapped
// and skew 1 spreads them evenly.
juce::NormalisableRange<float> linear (float start, float end) { return { start, end, 0.0f, 1.0f, false }; }
// A skew below 1 gives low values more of the travel: with 0.1989 the cutoff's halfway place lies
// near 632 Hz, not at 10010 Hz.
juce::NormalisableRange<float> skewed (float start, float end, float skew) { return { start, end, 0.0f, skew, false }; }
juce::NormalisableRange<float> stepped (float start, float end) { return { start, end, 1.0f, 1.0f, false }; }

// juce::String takes a plain const char* as ASCII, so texts with bytes above 0x7f must come
// through here.
juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

// What floatAttrsFor needs to know about a parameter. The id and name are not owned, so they must
// outlive the struct, as string literals do.
struct FloatParam
{
    const char* id;
    const char* name;
    juce::NormalisableRange<float> range;
};

// Several tests share these ranges. Clamped results, such as 1500 for a delay time of "5000 ms",
// follow from the ends given here, so changing an end changes expected values further down.
const FloatParam cutoff { "filterCutoff", "cutoff", skewed (20.0f, 20000.0f, 0.1989f) };
const FloatParam detuneHz { "osc2DetuneHz", "osc 2 detune hz", linear (-20.0f, 20.0f) };
const FloatParam crushRate { "crushRateHz", "crush rate", skewed (100.0f, 96000.0f, 0.2f) };
const FloatParam delayTime { "delayTimeMs", "delay time", skewed (1.0f, 1500.0f, 0.1882f) };
const FloatParam predelay { "reverbPredelayMs", "reverb predelay", linear (0.0f, 200.0f) };
const FloatParam limiterRelease { "limiterReleaseMs", "limiter release", linear (10.0f, 500.0f) };
const FloatParam ampAttack { "ampAttack", "amp attack", skewed (0.001f, 8.0f, 0.1539f) };
const FloatParam glide { "glideTime", "glide", skewed (0.0f, 2.0f, 0.4f) };
const FloatParam reverbDecay { "reverbDecay", "reverb decay", linear (0.0f, 0.95f) };
const FloatParam outputGain { "outputGain", "output", linear (-60.0f, 6.0f) };
const FloatParam osc1Level { "osc1Level", "osc 1 level", linear (-90.0f, 6.0f) };
const FloatParam drive { "drive", "drive", linear (0.0f, 24.0f) };
const FloatParam delayFeedback { "delayFeedback", "delay fdbk", linear (0.0f, 0.95f) };
const FloatParam lfoPhase { "lfo1Phase", "lfo 1 phase", linear (-180.0f, 180.0f) };
const FloatParam phaseMix { "phaseMix", "phase mix", linear (0.0f, 1.0f) };
const FloatParam semitone { "osc1Semitone", "osc 1 semitone", stepped (-24.0f, 24.0f) };
const FloatParam patternRoot { "patternRoot", "pattern root", stepped (0.0f, 127.0f) };
const FloatParam arpOctaves { "arpOctaves", "arp octaves", stepped (1.0f, 4.0f) };
const FloatParam fine { "osc1Fine", "osc 1 fine", stepped (-50.0f, 50.0f) };
const FloatParam detune { "osc2Detune", "osc 2 detune", linear (-100.0f, 100.0f) };
const FloatParam dcwDepth { "osc1DcwDepth", "osc 1 dcw", linear (0.0f, 1.0f) };
const FloatParam lfoRate { "lfo1Rate", "lfo 1 rate", skewed (0.05f, 20.0f, 0.2277f) };
const FloatParam modDepth { "mod1Target1Depth", "mod 1 target 1 depth", linear (-1.0f, 1.0f) };
const FloatParam noiseHpf { "noiseHpf", "noise hpf", skewed (20.0f, 8000.0f, 0.25f) };
const FloatParam macroValue { "macro1Value", "macro 1 value", linear (0.0f, 1.0f) };

// Builds a parameter as a host meets it. JUCE parameters cannot be copied, so the braces construct
// the result directly in the caller's variable. The default is a plain value in the parameter's
// unit, and the parameter starts out holding it.
juce::AudioParameterFloat makeParameter (const FloatParam& p, float defaultValue)
{
    return { juce::ParameterID { p.id, 1 }, p.name, p.range, defaultValue,
             paramtext::floatAttrsFor (p.id, p.name, p.range) };
}

// The framework keeps the text overrides private in the concrete classes; hosts call them here.
const juce::AudioProcessorParameter& host (const juce::AudioProcessorParameter& p) { return p; }

// Gives the plain value before any parameter has normalised it, so for rejected text the result
// may lie outside the range.
float parseForParameter (const FloatParam& p, const juce::String& text)
{
    return paramtext::floatAttrsFor (p.id, p.name, p.range).getValueFromStringFunction() (text);
}

const juce::StringArray filterModels { "ladder", "diode", "state", "phase" };
// These entries look like numbers themselves, so a typed "-1" could mean an entry or an index; the
// choice test uses them to settle which wins.
const juce::StringArray octaveShifts { "-2", "-1", "0", "+1", "+2" };
} // namespace

TEST (ParameterTextTest, FloatValuesReadInTheirUnit)
{
    struct Row
    {
        FloatParam param;
        float value;
        const char* expected;
    };
    // The digits depend on the unit. Attack times switch from "300 ms" for 0.3 to "1.50 s" for
    // 1.5, percentages are the value times 100, and rows without a unit show two decimals, as in
    // "20.00". Rounding differs as well: 22050 becomes "22.1 kHz", while 632.4555 keeps three
    // decimals in Hz, so a kHz text can stand for many values.
    const std::vector<Row> rows {
        { cutoff, 20000.0f, "20.0 kHz" },
        { cutoff, 632.4555f, "632.456 Hz" },
        { cutoff, 55.0f, "55.0 Hz" },
        { cutoff, 1500.0f, "1.50 kHz" },
        { cutoff, 100.0f, "100 Hz" },
        { crushRate, 22050.0f, "22.1 kHz" },
        { detuneHz, -12.5f, "-12.5 Hz" },
        { delayTime, 250.0f, "250 ms" },
        { delayTime, 5.0f, "5.0 ms" },
        { limiterRelease, 80.0f, "80 ms" }, // "release" in the name, yet counted in ms
        { ampAttack, 0.005f, "5.0 ms" },
        { ampAttack, 0.3f, "300 ms" },
        { ampAttack, 1.5f, "1.50 s" },
        { ampAttack, 4.0f, "4.0 s" },
        { glide, 0.0f, "0.0 ms" },
        { reverbDecay, 0.6f, "600 ms" },
        { outputGain, -6.0f, "-6.00 dB" },
        { outputGain, -60.0f, "-60.0 dB" },
        { drive, 12.0f, "12.0 dB" },
        { delayFeedback, 0.4f, "0.40 dB" },
        { lfoPhase, 90.0f, "90 deg" },
        { phaseMix, 0.5f, "0.5 deg" },
        { semitone, 7.0f, "7" },
        { patternRoot, 60.0f, "60" },
        { arpOctaves, 2.0f, "2" },
        { fine, -3.0f, "-3.0 ct" },
        { detune, 12.0f, "12.0 ct" },
        { dcwDepth, 0.5f, "50%" },
        { dcwDepth, 0.05f, "5.0%" },
        { dcwDepth, 0.95f, "95.0%" },
        { macroValue, 1.0f, "100.0%" },
        { lfoRate, 1.0f, "1.00" },
        { modDepth, 0.5f, "0.50" },
        { modDepth, -0.25f, "-0.25" },
        { noiseHpf, 20.0f, "20.00" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (paramtext::formatFloatValue (row.param.id, row.param.name, row.param.range, row.value, 0), row.expected)
            << row.param.id << " " << row.value;
}

TEST (ParameterTextTest, UnitLabelFollowsTheIdAndRange)
{
    struct Row
    {
        FloatParam param;
        const char* label;
    };
    // A label is the same for all values, so ampAttack, whose text moves between ms and s, has an
    // empty one. The semitone parameters are the reverse: their text is a bare "7" and the unit
    // stands only in the label.
    const std::vector<Row> rows {
        { cutoff, "Hz" },       { detuneHz, "Hz" },   { outputGain, "dB" },  { osc1Level, "dB" },
        { drive, "dB" },        { delayFeedback, "dB" }, { delayTime, "ms" }, { limiterRelease, "ms" },
        { lfoPhase, "deg" },    { phaseMix, "deg" },  { semitone, "st" },    { patternRoot, "st" },
        { fine, "ct" },         { detune, "ct" },     { dcwDepth, "%" },     { reverbDecay, "%" },
        { ampAttack, "" },      { glide, "" },        { arpOctaves, "" },    { lfoRate, "" },
        { modDepth, "" },       { noiseHpf, "" },
        { { "postEqTilt", "tilt", linear (-12.0f, 12.0f) }, "dB" },
        { { "limiterCeilingDb", "limiter ceiling", linear (-12.0f, 0.0f) }, "dB" },
        // The envelope amount moves the cutoff by semitones; it was labelled "dB" until mended.
        { { "filterEnvAmount", "env amount", linear (-48.0f, 48.0f) }, "st" },
    };

    for (const auto& row : rows)
    {
        EXPECT_EQ (paramtext::unitLabelFor (row.param.id, row.param.range), row.label) << row.param.id;
        // The same label is asked of a finished parameter, which shows that floatAttrsFor passes
        // it on.
        EXPECT_EQ (makeParameter (row.param, row.param.range.start).getLabel(), row.label) << row.param.id;
    }
}

TEST (ParameterTextTest, OnlyOutputGainAndMacroValuesGetSpecialAttributes)
{
    // Category, meta flag and the like sit in the inner attributes. The lambda returns them by
    // value, because the object they are read from is a temporary that is gone after the
    // statement.
    const auto attributesOf = [] (const FloatParam& p)
    { return paramtext::floatAttrsFor (p.id, p.name, p.range).getAudioProcessorParameterWithIDAttributes(); };

    EXPECT_EQ (attributesOf (outputGain).getCategory(), juce::AudioProcessorParameter::outputGain);
    EXPECT_FALSE (attributesOf (outputGain).getMeta());

    // The meta flag tells a host that moving this parameter may move others.
    for (const char* id : { "macro1Value", "macro4Value" })
    {
        const auto attributes = attributesOf ({ id, "macro value", linear (0.0f, 1.0f) });
        EXPECT_TRUE (attributes.getMeta()) << id;
        EXPECT_EQ (attributes.getCategory(), juce::AudioProcessorParameter::genericParameter) << id;
    }

    // Near misses: ids that start like a macro value but end otherwise, or differ only in letter
    // case, must stay ordinary parameters. The match is therefore on the exact spelling.
    for (const char* id : { "macro1Target1Depth", "Macro1Value", "macro1value", "osc1Level" })
    {
        const auto attributes = attributesOf ({ id, "x", linear (-1.0f, 1.0f) });
        EXPECT_FALSE (attributes.getMeta()) << id;
        EXPECT_EQ (attributes.getCategory(), juce::AudioProcessorParameter::genericParameter) << id;
    }

    EXPECT_TRUE (attributesOf (cutoff).getAutomatable());
    EXPECT_FALSE (attributesOf (cutoff).getInverted());
}

TEST (ParameterTextTest, TruncationCountsCodePointsAndZeroMeansNoLimit)
{
    struct Row
    {
        juce::String text;
        int maximum;
        juce::String expected;
    };
    // The first UTF-8 row is 6 bytes but 4 code points. A limit of 2 keeps 3 bytes, "±1"; counting
    // bytes would have left the "±" alone, and could split a longer character in the middle.
    const std::vector<Row> rows {
        { "20.0 kHz", 4, "20.0" },
        { "20.0 kHz", 8, "20.0 kHz" },
        { "20.0 kHz", 0, "20.0 kHz" },
        { "20.0 kHz", -1, "20.0 kHz" },
        { "", 3, "" },
        { utf8 ("\xc2\xb1" "12\xc2\xb0"), 2, utf8 ("\xc2\xb1" "1") },          // ±12° -> ±1
        { utf8 ("\xf0\x9f\x8e\xb9" "ab"), 1, utf8 ("\xf0\x9f\x8e\xb9") },      // a 4-byte code point kept whole
        { utf8 ("\xe2\x88\x92" "6 dB"), 2, utf8 ("\xe2\x88\x92" "6") },
    };

    for (const auto& row : rows)
        EXPECT_EQ (paramtext::truncateToLength (row.text, row.maximum), row.expected) << row.text << " " << row.maximum;

    // The limit applies to the finished text, unit included, so "20.0 kHz" loses its unit at 4.
    // Place 1 in the next line is the top of the range, 20000 Hz, and must be cut the same way.
    EXPECT_EQ (paramtext::formatFloatValue (cutoff.id, cutoff.name, cutoff.range, 20000.0f, 4), "20.0");
    EXPECT_EQ (host (makeParameter (cutoff, 20000.0f)).getText (1.0f, 4), "20.0");
}

TEST (ParameterTextTest, ParserReadsNumbersWithUnits)
{
    struct Row
    {
        juce::String text;
        double minimum, maximum;
        std::optional<double> expected;
    };
    const std::optional<double> nothing;
    // The range decides what a bare number means. From 0 to 1, "1" fits and stays 1, but "50" is
    // above the maximum and is read as a percentage, 0.5; "5 Hz" becomes 0.05 in the same way and
    // "150" becomes 1.5, clamped to 1. A negative number is not rescaled: "-30" from -1 to 1
    // clamps to -1, not -0.3. In a wide range the percent sign does not divide: "50%" from -60 to
    // 6 is 50, clamped to 6.
    const std::vector<Row> rows {
        { "2.5k", 20.0, 20000.0, 2500.0 },
        { "1.2 kHz", 20.0, 20000.0, 1200.0 },
        { "1.2KHZ", 20.0, 20000.0, 1200.0 },
        { "250ms", 0.001, 8.0, 0.25 },
        { "2 s", 0.001, 8.0, 2.0 },
        { "1.5 secs", 0.001, 8.0, 1.5 },
        { utf8 ("\xe2\x88\x92" "6 dB"), -60.0, 6.0, -6.0 },
        { "  -6\tdb\n", -60.0, 6.0, -6.0 },
        { "50%", 0.0, 1.0, 0.5 },
        { "50", 0.0, 1.0, 0.5 },
        { "0.5", 0.0, 1.0, 0.5 },
        { "1", 0.0, 1.0, 1.0 },
        { "150", 0.0, 1.0, 1.0 },
        { "30%", -1.0, 1.0, 0.3 },
        { "-30", -1.0, 1.0, -1.0 },
        { "50%", -60.0, 6.0, 6.0 },
        { "12 st", -24.0, 24.0, 12.0 },
        { "-7 cents", -50.0, 50.0, -7.0 },
        { utf8 ("7\xc2\xa2"), -50.0, 50.0, 7.0 },
        { "5 Hz", 0.0, 1.0, 0.05 },
        { "90 deg", -180.0, 180.0, 90.0 },
        { "1e3", 20.0, 20000.0, 1000.0 },
        { "-5", 20.0, 20000.0, 20.0 },
        { "0", -60.0, 6.0, 0.0 },
        { "0 dB", -60.0, 6.0, 0.0 },
        { "abc", 0.0, 1.0, nothing },
        { "", 0.0, 1.0, nothing },
        { "  ", 0.0, 1.0, nothing },
        { "-", -1.0, 1.0, nothing },
        { "+", -1.0, 1.0, nothing },
        { "%", 0.0, 1.0, nothing },
        { "k", 20.0, 20000.0, nothing },
        { "ms", 0.001, 8.0, nothing },
    };

    for (const auto& row : rows)
    {
        const auto result = parseValueText (row.text, row.minimum, row.maximum);
        // Ends the test when only one side holds a number, so both optionals are filled when they
        // are dereferenced below.
        ASSERT_EQ (result.has_value(), row.expected.has_value()) << "'" << row.text << "'";
        if (result)
        {
            EXPECT_NEAR (*result, *row.expected, 1.0e-9) << "'" << row.text << "'";
        }
    }
}

TEST (ParameterTextTest, NonFiniteTextsAreNoUsableNumber)
{
    // "1e308k" fits a double until the k multiplies it by 1000, so the number has to be finite
    // after the unit is applied as well. None of these may be clamped to an end of the range: the
    // result is empty.
    for (const char* text : { "nan", "NaN dB", "inf", "-inf", "+INF", "infinity", "inf ms", "1e400", "-1e999 Hz", "1e308k" })
    {
        EXPECT_FALSE (parseValueText (text, -60.0, 6.0).has_value()) << text;
        EXPECT_FALSE (parseValueText (text, 0.0, 1.0).has_value()) << text;
    }
}

TEST (ParameterTextTest, FloatParametersNeverTakeNonFiniteValues)
{
    // Four hundred digits are far beyond the largest double, about 1.8e308.
    const juce::String longDigits = juce::String::repeatedString ("9", 400);
    // The leading "x" stops the text from being read as a number, which sends the digits through
    // the fallback for rejected texts.
    const std::vector<juce::String> texts { "nan", "inf", "-inf", "NaN%", "1e999", longDigits, "x" + longDigits,
                                            "-" + longDigits };

    for (const auto& p : { cutoff, outputGain, delayTime, ampAttack, dcwDepth, modDepth })
    {
        auto parameter = makeParameter (p, p.range.start);
        for (const auto& text : texts)
        {
            // Checked twice: here before the range has touched the number, and below as the place
            // a host would store, which must also lie within 0 to 1.
            const auto plain = parseForParameter (p, text);
            EXPECT_TRUE (std::isfinite (plain)) << p.id << " '" << text << "'";

            const auto normalised = host (parameter).getValueForText (text);
            EXPECT_TRUE (std::isfinite (normalised)) << p.id << " '" << text << "'";
            EXPECT_GE (normalised, 0.0f);
            EXPECT_LE (normalised, 1.0f);
        }
    }

    // A digit run too long for a double falls back to no number at all.
    EXPECT_EQ (parseForParameter (cutoff, "x" + longDigits), 0.0f);
}

TEST (ParameterTextTest, MillisecondParametersReadTypedUnitsInTheirOwnUnit)
{
    struct Row
    {
        FloatParam param;
        const char* text;
        float expected;
    };
    // The plain value of delayTimeMs is in milliseconds, so "0.5 s" must become 500 and a bare
    // "250" stays as it is. "5000 ms" stops at the range's end, 1500.
    const std::vector<Row> rows {
        { delayTime, "250 ms", 250.0f },
        { delayTime, "250ms", 250.0f },
        { delayTime, "250", 250.0f },
        { delayTime, "0.5 s", 500.0f },
        { delayTime, "1.2 sec", 1200.0f },
        { delayTime, "5000 ms", 1500.0f },
        { predelay, "10 ms", 10.0f },
        { predelay, "0 ms", 0.0f },
        { limiterRelease, "80 ms", 80.0f },
        { limiterRelease, "0.1s", 100.0f },
        // Parameters counted in seconds keep reading "ms" as thousandths.
        { ampAttack, "250 ms", 0.25f },
        { ampAttack, "1.5 s", 1.5f },
        { reverbDecay, "600 ms", 0.6f },
        { glide, "20ms", 0.02f },
    };

    for (const auto& row : rows)
    {
        EXPECT_NEAR (parseForParameter (row.param, row.text), row.expected, 1.0e-5f) << row.param.id << " '" << row.text << "'";

        // The editor's controls read typed and pasted text for the parameter the same way.
        const auto typed = quarlow::parseValueTextFor (row.param.id, row.text, row.param.range.start, row.param.range.end);
        ASSERT_TRUE (typed.has_value()) << row.param.id << " '" << row.text << "'";
        EXPECT_NEAR (*typed, row.expected, 1.0e-5) << row.param.id << " '" << row.text << "'";
    }

    // Without an id, or for one not counted in milliseconds, it is the plain value parser.
    for (const char* id : { "", "filterCutoff", "ampAttack" })
        EXPECT_EQ (quarlow::parseValueTextFor (id, "250ms", 0.001, 8.0), parseValueText ("250ms", 0.001, 8.0)) << id;
    // Knowing the unit does not turn a word into a number: the result is empty, where the
    // parameter's own text function gives 0 for "abc".
    EXPECT_FALSE (quarlow::parseValueTextFor ("delayTimeMs", "abc", 1.0, 1500.0).has_value());
}

TEST (ParameterTextTest, DisplayedTextsReadBackAsTheirValue)
{
    struct Row
    {
        FloatParam param;
        float value;
        float tolerance;
    };
    // A tolerance covers what the text leaves out plus float rounding: 632.4555 shows as "632.456
    // Hz" and comes back 0.0005 off, within 0.001. The semitone is a whole number and must return
    // exactly.
    const std::vector<Row> rows {
        { cutoff, 20000.0f, 1.0f },     { cutoff, 632.4555f, 0.001f },  { cutoff, 55.0f, 0.01f },
        { detuneHz, -12.5f, 1.0e-4f },  { delayTime, 250.0f, 1.0e-3f }, { delayTime, 5.0f, 1.0e-4f },
        { predelay, 10.0f, 1.0e-4f },   { limiterRelease, 80.0f, 1.0e-4f }, { ampAttack, 0.005f, 1.0e-6f },
        { ampAttack, 0.3f, 1.0e-6f },   { ampAttack, 1.5f, 1.0e-6f },   { glide, 0.0f, 1.0e-6f },
        { reverbDecay, 0.6f, 1.0e-6f }, { outputGain, -6.0f, 1.0e-5f }, { delayFeedback, 0.4f, 1.0e-6f },
        { lfoPhase, 90.0f, 1.0e-4f },   { phaseMix, 0.5f, 1.0e-6f },    { semitone, 7.0f, 0.0f },
        { fine, -3.0f, 1.0e-5f },       { dcwDepth, 0.5f, 1.0e-6f },    { dcwDepth, 0.05f, 1.0e-6f },
        { lfoRate, 1.0f, 1.0e-6f },     { modDepth, -0.25f, 1.0e-6f },  { noiseHpf, 20.0f, 1.0e-5f },
    };

    for (const auto& row : rows)
    {
        const auto attributes = paramtext::floatAttrsFor (row.param.id, row.param.name, row.param.range);
        const auto text = attributes.getStringFromValueFunction() (row.value, 0);
        EXPECT_NEAR (attributes.getValueFromStringFunction() (text), row.value, row.tolerance)
            << row.param.id << " '" << text << "'";
    }
}

// What a host does: it holds a place in the range (0 to 1) and reads a typed text back to one.
// The text shown for a place must come back to a place that shows the same text, also where a
// skewed range has fewer places than the text has digits (the attack's 99.9991 ms came back as
// 99.999 ms).
TEST (ParameterTextTest, TheTextOfAPlaceInTheRangeReadsBackToTheSameText)
{
    for (const auto& param : { ampAttack, cutoff, delayTime, lfoRate, detuneHz })
    {
        const auto attributes = paramtext::floatAttrsFor (param.id, param.name, param.range);
        const auto& range = param.range;
        // Takes the same steps as a JUCE float parameter: place to value, snap to a legal value,
        // then text with no length limit.
        const auto textOfPlace = [&] (float place)
        { return attributes.getStringFromValueFunction() (range.snapToLegalValue (range.convertFrom0to1 (place)), 0); };
        // This place is no multiple of 1/20000, so the even grid below would miss it. For
        // ampAttack it lies at about 0.1 s, right where the 99.999 ms case occurred.
        std::vector<float> places { 0.508750677f };
        for (int i = 0; i <= 20000; ++i)
            places.push_back (static_cast<float> (i) / 20000.0f);
        for (const float place : places)
        {
            const auto shown = textOfPlace (place);
            // Snapping also clamps to the ends of the range, so a text rounded slightly past an
            // end still gives a valid place.
            const float reread = range.convertTo0to1 (range.snapToLegalValue (attributes.getValueFromStringFunction() (shown)));
            // Texts are compared, not places, since several places may share one rounded text.
            // ASSERT stops at the first mismatch; the loops cover about 100,000 places in all, and
            // each could otherwise report a failure.
            ASSERT_EQ (textOfPlace (reread), shown) << param.id << " at " << place;
        }
    }
}

TEST (ParameterTextTest, RejectedTextsFallBackToTheirDigitsThenTheRangeClamps)
{
    struct Row
    {
        FloatParam param;
        const char* text;
        float plain;      // what the parameter's text-to-value returns
        float clamped;    // the parameter's value after it normalises that
    };
    // With no digits the fallback is 0, which cutoff's range then lifts to 20. Digits after other
    // words count, together with a minus sign, and stay unclamped at first: "approx 99999" is
    // 99999 as a plain value and 20000 once the parameter has normalised it.
    const std::vector<Row> rows {
        { outputGain, "abc", 0.0f, 0.0f },
        { cutoff, "abc", 0.0f, 20.0f },
        { limiterRelease, "abc", 0.0f, 10.0f },
        { outputGain, "x5", 5.0f, 5.0f },
        { outputGain, "gain -3", -3.0f, -3.0f },
        { cutoff, "approx 99999", 99999.0f, 20000.0f },
    };

    for (const auto& row : rows)
    {
        EXPECT_FLOAT_EQ (parseForParameter (row.param, row.text), row.plain) << row.param.id << " '" << row.text << "'";

        auto parameter = makeParameter (row.param, row.param.range.start);
        const auto normalised = host (parameter).getValueForText (row.text);
        // The host's answer is a place from 0 to 1, so the range turns it back into a plain value
        // for the comparison.
        EXPECT_NEAR (row.param.range.convertFrom0to1 (normalised), row.clamped, 1.0e-3f) << row.param.id << " '" << row.text << "'";
    }
}

TEST (ParameterTextTest, ANumberTooLargeOrSmallForADoubleIsPastTheEndOfTheRange)
{
    // The digits of "1e400" alone are 1400: a host that typed a huge number got 1400 Hz.
    const juce::String nines = juce::String::repeatedString ("9", 400);
    struct Row
    {
        FloatParam param;
        juce::String text;
        float plain; // the parameter's value afterwards
    };
    // The sign of an overflowing number picks the end: "1e400" gives the maximum, "-1e400" the
    // minimum. "5e-999" is too small for a double and lands below the delay's range, so it becomes
    // 1 ms. parseValueText itself returns nothing for "1e400", so the attributes' text function
    // has to settle these cases before it falls back to loose digits.
    const std::vector<Row> rows {
        { noiseHpf, "1e400", 8000.0f },
        { cutoff, "1e400 Hz", 20000.0f },
        { cutoff, "1e308k", 20000.0f },
        { delayTime, "1e400", 1500.0f },
        { delayTime, "5e-999", 1.0f },
        { outputGain, nines, 6.0f },
        { outputGain, "-" + nines, -60.0f },
        { cutoff, "-1e400", 20.0f },
        { lfoPhase, utf8 ("\xe2\x88\x92" "1e999 deg"), -180.0f },
        // Texts that hold no number keep reading as before.
        { outputGain, "nan", 0.0f },
        { outputGain, "-inf", 0.0f },
        { outputGain, "x5", 5.0f },
    };

    for (const auto& row : rows)
    {
        auto parameter = makeParameter (row.param, row.param.range.start);
        const auto normalised = host (parameter).getValueForText (row.text);
        // Only the first 20 characters go into the message, as some texts are 400 digits long.
        EXPECT_NEAR (row.param.range.convertFrom0to1 (normalised), row.plain, 1.0e-3f) << row.param.id << " '" << row.text.substring (0, 20) << "'";
    }
}

TEST (ParameterTextTest, ChoiceTextIsTheClampedEntryAndParsesByNameThenIndex)
{
    // The choice functions work on the entry's index, not on a place from 0 to 1.
    const auto attributes = paramtext::choiceAttrsFor (filterModels);
    const auto& toText = attributes.getStringFromValueFunction();
    const auto& fromText = attributes.getValueFromStringFunction();

    // An index outside the list is clamped to the first or last entry, and a maximum of 0 again
    // means no limit.
    struct TextRow
    {
        int index, maximum;
        const char* expected;
    };
    for (const auto& row : std::vector<TextRow> { { 0, 0, "ladder" }, { 3, 0, "phase" }, { -3, 0, "ladder" },
                                                  { 9, 0, "phase" }, { 0, 3, "lad" }, { 1, 10, "diode" } })
        EXPECT_EQ (toText (row.index, row.maximum), row.expected) << row.index << " " << row.maximum;

    struct ParseRow
    {
        juce::StringArray choices;
        juce::String text;
        int expected;
    };
    // Names are tried first, with outer spaces and letter case ignored, and only then is a number
    // taken as an index, clamped to the list. So "2" is index 2 for the filter models but the
    // entry "+2", index 4, for the octave shifts. "7" matches no entry there and clamps to index
    // 4. Text that is neither a name nor a number gives 0, and so does an empty list.
    const std::vector<ParseRow> rows {
        { filterModels, " Ladder ", 0 },
        { filterModels, "PHASE", 3 },
        { filterModels, "2", 2 },
        { filterModels, "-1", 0 },
        { filterModels, "99", 3 },
        { filterModels, "abc", 0 },
        { filterModels, "", 0 },
        { filterModels, "4294967297", 3 },     // must not wrap around to index 1
        { filterModels, "-2147483648", 0 },
        { octaveShifts, "-1", 1 },
        { octaveShifts, "0", 2 },
        { octaveShifts, "+1", 3 },
        { octaveShifts, "1", 3 },              // "+1", not index 1 ("-1")
        { octaveShifts, " 2 ", 4 },
        { octaveShifts, "7", 4 },
        { {}, "anything", 0 },
        { {}, "3", 0 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (paramtext::choiceAttrsFor (row.choices).getValueFromStringFunction() (row.text), row.expected)
            << "'" << row.text << "'";

    // With no entries there is nothing to clamp to, so the text is empty rather than a read past
    // the list.
    EXPECT_EQ (paramtext::choiceAttrsFor ({}).getStringFromValueFunction() (0, 0), "");

    EXPECT_EQ (fromText ("diode"), 1);

    juce::AudioParameterChoice parameter { juce::ParameterID { "filterModel", 1 }, "filter model", filterModels, 0, attributes };
    // A full trip through the host's scale: "State" is index 2 of 0 to 3, held as the place 2/3,
    // and shown again in the list's own spelling.
    EXPECT_EQ (host (parameter).getText (host (parameter).getValueForText ("State"), 0), "state");
    // Place 1 is the last entry, "phase", cut to two characters.
    EXPECT_EQ (host (parameter).getText (1.0f, 2), "ph");
}

TEST (ParameterTextTest, BoolTextIsOnOrOffAndParsesWordsOrNumbers)
{
    const auto attributes = paramtext::boolAttrs();
    const auto& toText = attributes.getStringFromValueFunction();
    const auto& fromText = attributes.getValueFromStringFunction();

    EXPECT_EQ (toText (true, 0), "on");
    EXPECT_EQ (toText (false, 0), "off");
    EXPECT_EQ (toText (false, 2), "of");

    struct Row
    {
        const char* text;
        bool expected;
    };
    // A word has to match as a whole, so "onward" is not "on". Otherwise a number other than zero
    // is true, negative ones included. 4294967296 is 2 to the power 32, whose low 32 bits are all
    // zero, so cutting it to an int would make it false.
    const std::vector<Row> rows {
        { "ON", true },   { "on", true },     { "true", true },   { "TRUE", true }, { "1", true },
        { " on ", true }, { "-1", true },     { "5", true },      { "4294967296", true },
        { "off", false }, { "no", false },    { "0", false },     { "false", false },
        { "", false },    { "abc", false },   { "onward", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (fromText (row.text), row.expected) << "'" << row.text << "'";

    juce::AudioParameterBool parameter { juce::ParameterID { "legato", 1 }, "legato", false, attributes };
    // The host gets a place rather than a bool, and true must be exactly 1.
    EXPECT_EQ (host (parameter).getValueForText ("True"), 1.0f);
    EXPECT_EQ (host (parameter).getText (1.0f, 0), "on");
}

// 0.95f widened to double is about 0.94999999, so the typed 0.95 lies a hair above the maximum.
// Without some allowance for that, the rule that reads numbers above the maximum as percentages
// would turn it into 0.0095.
TEST (ParameterTextReadBack, AMaximumBelowOneReadsBackAsItself)
{
    // "0.95" typed into a 0 to 0.95 parameter is its maximum, not 0.95 %.
    const auto value = quarlow::parseValueText ("0.95 dB", 0.0, static_cast<double> (0.95f));
    ASSERT_TRUE (value.has_value());
    EXPECT_NEAR (*value, 0.95, 1.0e-6);
    // The allowance is narrow: 0.96 is really above the maximum and is read as 0.96 %, which is
    // 0.0096.
    EXPECT_NEAR (*quarlow::parseValueText ("0.96", 0.0, static_cast<double> (0.95f)), 0.0096, 1.0e-9);
}

// The degree texts carry as many decimals as the value needs: the phase section's mix, stereo
// and notch amounts (0 to 1) must not all show "0 deg" below one half, where the text a host
// shows, typed back, would set them to 0.
TEST (ParameterTextReadBack, DegreeTextsBelowOneHalfKeepTheirValue)
{
    struct Row
    {
        FloatParam param;
        float value;
    };
    // Has the same 0 to 1 range as phaseMix under another id, so the rule is not tested on one
    // parameter alone.
    const FloatParam phaseNotch { "phaseNotch", "phase notch", linear (0.0f, 1.0f) };
    for (const auto& row : { Row { phaseMix, 0.3f }, Row { phaseMix, 0.05f }, Row { phaseMix, 0.49f },
                             Row { phaseNotch, 0.25f }, Row { lfoPhase, 0.25f } })
    {
        // The parameter starts at the row's value, so getValue below returns its place without a
        // separate set.
        auto parameter = makeParameter (row.param, row.value);
        const auto shown = host (parameter).getText (host (parameter).getValue(), 128);
        // A text rounded to "0 deg" would come back as 0 and miss even the smallest value here,
        // 0.05, by far more than the tolerance of 0.0001.
        EXPECT_NEAR (row.param.range.convertFrom0to1 (host (parameter).getValueForText (shown)), row.value, 1.0e-4f)
            << row.param.id << " '" << shown << "'";
    }
}
