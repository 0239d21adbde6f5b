#pragma once

#include "tessik/theme/PixelCache.h"
#include "tessik/theme/ThemeRoles.h"
#include "tessik/theme/WellTexture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// The rounded card behind a group of controls: a filled rounded rectangle with an optional border
// and an inner padding, shaded by the well light. Its colours are copied from the theme when set,
// so a frame keeps them across theme changes until its owner sets them again. The shaded card is
// kept as pixels until its size, colours, shape, scale or place under the light change.
class SectionFrame : public juce::Component
{
public:
    SectionFrame();

    void paint (juce::Graphics& g) override;

    // The local bounds less the padding on every side.
    juce::Rectangle<int> getContentBounds() const;

    void setFillColour (juce::Colour colour);
    void setBorderColour (juce::Colour colour);
    void setFillRole (tessik::theme::ColourRole role);
    void setBorderRole (tessik::theme::ColourRole role);
    void setCornerRadius (float radius);
    void setBorderWidth (float width);
    void setPadding (int padding);

    int getPadding() const noexcept { return padding; }
    juce::Colour getFillColour() const noexcept { return fillColour; }
    juce::Colour getBorderColour() const noexcept { return borderColour; }
    float getCornerRadius() const noexcept { return cornerRadius; }
    float getBorderWidth() const noexcept { return borderWidth; }

    // How many times the card was painted anew rather than copied (for tests).
    int getChromeRenderCount() const noexcept { return chrome.getRenderCount(); }

private:
    void paintChrome (juce::Graphics& g, const juce::Rectangle<float>& bounds, const tessik::theme::WellShading& shading) const;

    tessik::theme::PixelCache chrome;
    int padding = 12;
    juce::Colour fillColour;
    juce::Colour borderColour;
    float cornerRadius = 8.0f;
    float borderWidth = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionFrame)
};
} // namespace tessik::widgets
