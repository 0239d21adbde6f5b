#pragma once

#include "ui/themes/ThemeTokens.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
// Holds the place of a part of the editor that is not built yet: a framed surface with the
// part's name, which can take keyboard focus as the real part will.
class PlaceholderPanel : public juce::Component
{
public:
    // Side panels take a fill of their own, so that they stand apart from the page below them.
    explicit PlaceholderPanel (const juce::String& partName, Token fill = Token::bgSurface);

    void paint (juce::Graphics& g) override;

private:
    Token fill;
};
} // namespace quarlow::ui
