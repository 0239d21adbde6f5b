#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::widgets
{
class SectionFrame;
}

namespace quarlow::ui
{
// How much a card or page frame stands out.
enum class HierarchyTier : int
{
    primary = 0,
    secondary = 1,
    utility = 2
};

// A tier's frame colours, read from the tokens when it is made, and the alphas that a card of
// that tier gives its children. Any tier value other than 0 and 2 is secondary.
struct TierStyle
{
    explicit TierStyle (int tier);
    explicit TierStyle (HierarchyTier tier) : TierStyle (static_cast<int> (tier)) {}

    juce::Colour fill;
    juce::Colour border;
    float borderWidth = 1.0f;
    float firstFactor = 1.0f;
    float secondFactor = 1.0f;
    float thirdFactor = 1.0f;
};

// The tier of a stored name: 0 "primary", 2 "utility", 1 for any other text.
int hierarchyTierFromName (const juce::String& name);
// "primary", "utility" or, for any other value, "secondary".
juce::String hierarchyTierName (int tier);

// Marks the frame with its tier (so that a theme change re-applies it) and colours it now.
void setHierarchyTier (tessik::widgets::SectionFrame& frame, int tier);
void setHierarchyTier (tessik::widgets::SectionFrame& frame, HierarchyTier tier);
} // namespace quarlow::ui
