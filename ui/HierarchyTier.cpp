/*
 * Converts between tier numbers, stored names and frame looks. setHierarchyTier keeps the name in
 * the frame's properties and colours the frame from a fresh TierStyle, so calling it again picks
 * up the current tokens.
 */
#include "HierarchyTier.h"
#include "ComponentProperties.h"
#include "tessik/widgets/SectionFrame.h"
#include "ui/themes/ThemeTokens.h"

namespace quarlow::ui
{
TierStyle::TierStyle (int tier)
{
    if (tier == 0)
    {
        fill = token (Token::bgSurface2);
        border = token (Token::accentDisplay).withAlpha (0.34f);
        firstFactor = 1.0f;
        secondFactor = 1.0f;
        thirdFactor = 0.85f;
    }
    else if (tier == 2)
    {
        // withAlpha replaces the token's own alpha rather than scaling it.
        fill = token (Token::bgSurface).withAlpha (0.52f);
        border = token (Token::borderHair).withAlpha (0.4f);
        firstFactor = 0.66f;
        secondFactor = 0.68f;
        thirdFactor = 0.85f;
    }
    else
    {
        // Out-of-range numbers land here too, in step with the names: 7 is stored as "secondary"
        // and reads back as 1.
        fill = token (Token::bgSurface);
        border = token (Token::borderHair).withAlpha (0.54f);
        firstFactor = 0.88f;
        secondFactor = 0.92f;
        thirdFactor = 0.82f;
    }
}

int hierarchyTierFromName (const juce::String& name)
{
    if (name == "primary")
        return 0;
    if (name == "utility")
        return 2;
    return 1;
}

juce::String hierarchyTierName (int tier)
{
    return tier == 0 ? "primary" : tier == 2 ? "utility" : "secondary";
}

void setHierarchyTier (tessik::widgets::SectionFrame& frame, int tier)
{
    frame.getProperties().set (properties::hierarchyTier, hierarchyTierName (tier));
    const TierStyle style (tier);
    frame.setFillColour (style.fill);
    frame.setBorderColour (style.border);
    // The constructor leaves the width alone, so every tier gets the default of 1.
    frame.setBorderWidth (style.borderWidth);
}

void setHierarchyTier (tessik::widgets::SectionFrame& frame, HierarchyTier tier)
{
    setHierarchyTier (frame, static_cast<int> (tier));
}
} // namespace quarlow::ui
