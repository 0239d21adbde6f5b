// Displays that report no refresh rate are taken at the common rate; reported rates stay.
#include "ui/DisplayRefreshRate.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>

namespace
{
TEST (DisplayRefreshRate, FillsOnlyMissingOrUnusableRates)
{
    struct Case
    {
        std::optional<double> reported;
        double expected;
    };
    // NaN fails every ordered comparison and infinity passes a check for above zero, so both need
    // rows of their own besides the missing, zero and negative rates.
    const Case cases[] { { std::nullopt, 60.0 },
                         { std::numeric_limits<double>::quiet_NaN(), 60.0 },
                         { -std::numeric_limits<double>::quiet_NaN(), 60.0 },
                         { std::numeric_limits<double>::infinity(), 60.0 },
                         { 0.0, 60.0 },
                         { -50.0, 60.0 },
                         { 75.0, 75.0 },
                         { 143.856, 143.856 },
                         { 30.0, 30.0 } };
    juce::Array<juce::Displays::Display> displays;
    for (const auto& c : cases)
    {
        juce::Displays::Display d;
        d.verticalFrequencyHz = c.reported;
        displays.add (d);
    }
    // One call changes the whole array in place. Displays must keep their order and number, as the
    // loop below matches them to the cases by index.
    quarlow::ui::fillMissingRefreshRates (displays);
    for (int i = 0; i < displays.size(); ++i)
    {
        // Ends the test here rather than let the next line dereference an empty optional.
        ASSERT_TRUE (displays[i].verticalFrequencyHz.has_value()) << "display " << i;
        // Compared exactly: a usable rate such as 143.856 must come through unrounded.
        EXPECT_EQ (*displays[i].verticalFrequencyHz, cases[i].expected) << "display " << i;
    }
}
} // namespace
