/*
 * Translates between the token names stored on components and the tokens' current colours, in both
 * directions over one ordered list. Both searches stop at the first match. The colour side
 * compares live values, so a colour must be named before a new theme is written, or it may match
 * another token or none.
 */
#include "TokenLookup.h"
#include "ThemeTokens.h"

namespace quarlow::ui
{
namespace
{
// The order decides which name a colour shared by several tokens gets.
constexpr Token namedTokens[] = {
    Token::textPrimary, Token::textSecondary, Token::textTertiary, Token::textDisabled,
    Token::bgGround, Token::bgSurface, Token::bgSurface2, Token::bgPanel,
    Token::borderHair, Token::borderFocus,
    Token::accentPrimary, Token::accentDisplay, Token::accentPrimaryText, Token::accentBrand, Token::accentHero,
    Token::accentSelection, Token::accentModRing, Token::accentEmber, Token::accentLive,
    Token::semanticWarn, Token::semanticError,
    Token::controlFill, Token::controlFillActive, Token::controlBorder, Token::controlBorderHover,
    Token::controlText, Token::controlValue,
    Token::controlValueBg, Token::controlValueBgActive, Token::controlValueBorder, Token::controlValueMark,
    Token::controlToggleBg, Token::controlToggleBgActive, Token::controlToggleBorder, Token::controlToggleMark,
    Token::controlDropdownBg, Token::controlDropdownBgActive, Token::controlDropdownBorder, Token::controlDropdownMark,
    Token::controlButtonBg, Token::controlButtonBgActive, Token::controlButtonBorder, Token::controlButtonMark,
};
constexpr const char* transparentName = "transparent";
} // namespace

juce::Colour tokenColour (const juce::String& name, juce::Colour fallback)
{
    if (name == transparentName)
        return juce::Colours::transparentBlack;
    for (auto t : namedTokens)
        if (name == tokenName (t))
            return token (t);
    return fallback;
}
} // namespace quarlow::ui

namespace quarlow::ui::widgets
{
juce::String themeTokenName (juce::Colour colour)
{
    // Among the starting colours, 0xFF9ABB29 belongs to accent.display and control.value alike;
    // the list reaches accent.display first, so that name is returned.
    for (auto t : namedTokens)
        if (token (t).getARGB() == colour.getARGB())
            return tokenName (t);
    // Tested after the tokens, so a listed token that is itself transparent black gives its own
    // name.
    if (colour.getARGB() == 0)
        return transparentName;
    return {};
}
} // namespace quarlow::ui::widgets
