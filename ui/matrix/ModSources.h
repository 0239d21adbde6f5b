#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace quarlow::ui::matrix
{
// One modulation source as the editor names it. The index is the source's choice index in every
// slot's source parameter; the id is the stable key a source chip drags.
struct ModSourceInfo
{
    int index;
    const char* id;
    const char* label;      // full name: menus, tooltips
    const char* shortLabel; // routing rows, summaries
    const char* tag;        // upper-case route lists
    const char* chipLabel;  // the footer's compact chips
};

extern const std::array<ModSourceInfo, 17> modSources;

// The row whose id equals the text exactly; null when none does.
const ModSourceInfo* findModSource (const juce::String& id);

// The source's colour in the current theme (message thread: it reads the theme tokens).
juce::Colour sourceColour (int source);
inline juce::Colour sourceColourForIndex (int source) { return sourceColour (source); }
} // namespace quarlow::ui::matrix
