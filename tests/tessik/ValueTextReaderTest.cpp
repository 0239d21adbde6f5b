/*
 * Checks how readValueText turns typed text into a value: a float parameter's own conversion reads
 * it, and without such a parameter an installed, replaceable reader does. Text holding no number
 * gives no value, so a control can keep the one it has. The reader is shared by the whole process,
 * so a test that replaces it must put the default back.
 */
#include "tessik/widgets/ValueTextReader.h"

#include <gtest/gtest.h>

namespace
{
// A float parameter counted in milliseconds whose own text-to-value conversion knows seconds too.
juce::AudioParameterFloat makeMillisecondsParameter()
{
    // Returned as a temporary, since an AudioParameterFloat cannot be copied or moved out of a
    // named local.
    return juce::AudioParameterFloat (juce::ParameterID { "time", 1 }, "Time", juce::NormalisableRange<float> (0.0f, 1000.0f, 0.0f, 0.5f),
                                      100.0f,
                                      juce::AudioParameterFloatAttributes().withValueFromStringFunction (
                                          [] (const juce::String& text)
                                          {
                                              const auto number = text.getFloatValue();
                                              // "ms" is tested first because it ends in "s" as
                                              // well: "250 ms" would otherwise read as 250000.
                                              return text.trim().endsWithIgnoreCase ("ms") || ! text.trim().endsWithIgnoreCase ("s")
                                                         ? number
                                                         : number * 1000.0f;
                                          }));
}
} // namespace

TEST (ValueTextReader, ABoundFloatParameterReadsTypedTextByItsOwnConversion)
{
    auto parameter = makeMillisecondsParameter();
    const struct
    {
        // "2 s" is 2000 ms and is held at 1000; the typographic minus counts, so its 5 ends at 0.
        const char* text;
        double expected;
    } rows[] = { { "250 ms", 250.0 }, { "0.5 s", 500.0 }, { "2 s", 1000.0 }, { "0", 0.0 }, { "\xe2\x88\x92" "5", 0.0 } };
    for (const auto& row : rows)
    {
        const auto value = tessik::widgets::readValueText (&parameter, juce::String::fromUTF8 (row.text), 0.0, 1000.0);
        ASSERT_TRUE (value.has_value()) << row.text;
        EXPECT_NEAR (*value, row.expected, 1.0e-3) << row.text;
    }
}

TEST (ValueTextReader, TextWithoutANumberLeavesTheValueAsItIs)
{
    auto parameter = makeMillisecondsParameter();
    // JUCE reads "abc" as 0 and "nan" as a non-number, so either could reach the parameter if the
    // text were not checked first.
    for (const auto* text : { "", "  ", "-", "+", "ms", "abc", "nan", "inf" })
    {
        EXPECT_FALSE (tessik::widgets::readValueText (&parameter, text, 0.0, 1000.0).has_value()) << text;
        EXPECT_FALSE (tessik::widgets::readValueText (nullptr, text, 0.0, 1000.0).has_value()) << text;
    }
}

TEST (ValueTextReader, WithoutAFloatParameterTheInstalledReaderReads)
{
    EXPECT_EQ (tessik::widgets::readValueText (nullptr, "42.5", 0.0, 100.0), 42.5);
    EXPECT_EQ (tessik::widgets::readValueText (nullptr, "420", 0.0, 100.0), 100.0);

    tessik::widgets::setValueTextReader ([] (const juce::String&, double, double) -> std::optional<double> { return 7.0; });
    EXPECT_EQ (tessik::widgets::readValueText (nullptr, "42.5", 0.0, 100.0), 7.0);
    // A choice parameter is no float parameter, so the installed reader answers here too. Its 7.0
    // comes back although the maximum is 1.0: the range is handed to the reader, not applied after
    // it.
    juce::AudioParameterChoice choice (juce::ParameterID { "mode", 1 }, "Mode", { "A", "B" }, 0);
    EXPECT_EQ (tessik::widgets::readValueText (&choice, "1", 0.0, 1.0), 7.0);
    // Null brings the default reader back, for this last check and for later tests.
    tessik::widgets::setValueTextReader (nullptr);
    EXPECT_EQ (tessik::widgets::readValueText (nullptr, "42.5", 0.0, 100.0), 42.5);
}
