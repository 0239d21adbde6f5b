#include "DisplayRefreshRate.h"

#include <cmath>

namespace quarlow::ui
{
void fillMissingRefreshRates (juce::Array<juce::Displays::Display>& displays)
{
    for (auto& display : displays)
    {
        const auto rate = display.verticalFrequencyHz;
        if (! rate.has_value() || ! std::isfinite (*rate) || *rate <= 0.0)
            display.verticalFrequencyHz = assumedRefreshHz;
    }
}

void fillMissingDesktopRefreshRates()
{
    // The desktop hands its display list out read-only; the list itself is an ordinary member
    // the framework reads each time a window settles on a display.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    fillMissingRefreshRates (displays.displays);
}
} // namespace quarlow::ui
