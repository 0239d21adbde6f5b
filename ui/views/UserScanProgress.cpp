/*
 * Turns a scan's two file counts into a whole percentage and the texts shown while it runs.
 */
#include "UserScanProgress.h"

#include <algorithm>

namespace quarlow::ui::views
{
int UserScanProgress::percent() const noexcept
{
    // Multiplying first keeps the fraction: 5 of 12 gives 500 / 12 = 41, not 0.
    return listed == 0 ? 0 : static_cast<int> (std::min (taken, listed) * 100 / listed);
}

juce::String readingText (const UserScanProgress& progress) { return "READING " + juce::String (progress.percent()) + "%"; }

juce::String readingTitle() { return "Reading user presets"; }

juce::String readingMessage (const UserScanProgress& progress)
{
    return juce::String (progress.taken) + " of " + juce::String (progress.listed)
           + " files read. The list shows here once all are read.";
}
} // namespace quarlow::ui::views
