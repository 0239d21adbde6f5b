/*
 * Looks up one of four theme accent tokens by macro index and resolves it on each call.
 */
#include "MacroColour.h"

#include "ui/themes/ThemeTokens.h"

namespace quarlow::ui::widgets
{
juce::Colour macroColour (int macroIndex)
{
    static constexpr Token tokens[] = { Token::accentEmber, Token::accentModRing, Token::accentDisplay, Token::accentLive };
    return token (tokens[juce::jlimit (0, 3, macroIndex)]);
}
} // namespace quarlow::ui::widgets
