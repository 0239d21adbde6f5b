#include "HierarchyTier.h"

#include "ThemeTokens.h"
#include "tessik/widgets/SectionFrame.h"

namespace quarlow::ui
{
TierStyle::TierStyle (int tier)
{
    switch (tier)
    {
        case 0:
            fill = token (Token::bgSurface2);
            border = token (Token::accentDisplay).withAlpha (0.34f);
            firstFactor = 1.0f, secondFactor = 1.0f, thirdFactor = 0.85f;
            break;
        case 2:
            fill = token (Token::bgSurface).withAlpha (0.52f);
            border = token (Token::borderHair).withAlpha (0.4f);
            firstFactor = 0.66f, secondFactor = 0.68f, thirdFactor = 0.85f;
            break;
        default:
            fill = token (Token::bgSurface);
            border = token (Token::borderHair).withAlpha (0.54f);
            firstFactor = 0.88f, secondFactor = 0.92f, thirdFactor = 0.82f;
            break;
    }
    borderWidth = 1.0f;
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
    switch (tier)
    {
        case 0: return "primary";
        case 2: return "utility";
        default: return "secondary";
    }
}

void setHierarchyTier (tessik::widgets::SectionFrame& frame, int tier)
{
    frame.getProperties().set ("quarlowHierarchyTier", hierarchyTierName (tier));
    const TierStyle style (tier);
    frame.setFillColour (style.fill);
    frame.setBorderColour (style.border);
    frame.setBorderWidth (style.borderWidth);
}

void setHierarchyTier (tessik::widgets::SectionFrame& frame, HierarchyTier tier)
{
    setHierarchyTier (frame, static_cast<int> (tier));
}
} // namespace quarlow::ui
