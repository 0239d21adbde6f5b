#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace quarlow::ui::views
{
// How far a scan of the user preset folder has come: the files it has taken of those listed.
struct UserScanProgress
{
    size_t taken = 0;
    size_t listed = 0;

    // Whole per cent, rounded down: 100 only once every listed file is taken.
    int percent() const noexcept;
};

// What the header, the category rail and the results header say while the folder is read and
// its list is not known yet, in the upper case their labels are drawn in: "READING 42%".
juce::String readingText (const UserScanProgress& progress);

// The results' empty state meanwhile: how many files are read and when the list shows.
juce::String readingTitle();
juce::String readingMessage (const UserScanProgress& progress);
} // namespace quarlow::ui::views
