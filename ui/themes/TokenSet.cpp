/*
 * Moves whole themes in and out of the token store as numbered slots. A packed set is made opaque
 * and written slot by slot, then the remaining control tokens are computed from the ones just
 * written. Those derived tokens have no slot, so a set that is read and written back recomputes
 * them instead of restoring them.
 */
#include "TokenSet.h"

namespace quarlow::ui
{
namespace
{
// The position in this list decides which token a stored colour reaches, so reordering it changes
// what existing sets mean. A list that is too short would still compile: the missing entries would
// be zero, which is Token::bgGround.
constexpr Token slotTokens[tokenSetSize] = {
    Token::bgGround, Token::bgSurface, Token::bgSurface2, Token::bgSurface3, Token::bgPanel,
    Token::borderHair, Token::borderFocus,
    Token::textPrimary, Token::textSecondary, Token::textTertiary, Token::textDisabled,
    Token::accentPrimary, Token::accentDisplay, Token::accentPrimaryText, Token::accentBrand, Token::accentHero,
    Token::accentSelection, Token::accentModRing,
    Token::indicatorModulation, Token::accentEmber, Token::accentLive,
    Token::semanticWarn, Token::semanticError,
    Token::sourceVelocity, Token::sourceKeyTrack, Token::sourceModWheel, Token::sourceAftertouch, Token::sourceLfo,
    Token::sourceDcwA, Token::sourceDcwB, Token::sourceFilterEnv, Token::sourceAmpEnv,
    Token::sourceMacro1, Token::sourceMacro2, Token::sourceMacro3, Token::sourceMacro4,
    Token::controlFill, Token::controlFillActive, Token::controlBorder, Token::controlBorderHover,
    Token::controlText, Token::controlValue,
};
} // namespace

Token tokenForSlot (int slot)
{
    return slot >= 0 && slot < tokenSetSize ? slotTokens[slot] : Token::count;
}

TokenSet currentTokenSet()
{
    TokenSet set;
    for (int i = 0; i < tokenSetSize; ++i)
        set[(size_t) i] = token (slotTokens[i]);
    return set;
}

void writeTokenColours (const TokenSet& tokens)
{
    for (int i = 0; i < tokenSetSize; ++i)
        setToken (slotTokens[i], tokens[(size_t) i]);
    // Comes after the loop because it reads control.fill, control.value, accent.primary and others
    // that the loop has just written.
    deriveControlTokens();
}

void applyTokenSet (const PackedTokenSet& packed)
{
    TokenSet set;
    // Whatever the top byte holds is replaced by full alpha: 0x1A2F32 becomes 0xFF1A2F32.
    for (size_t i = 0; i < set.size(); ++i)
        set[i] = juce::Colour (0xff000000u | (packed[i] & 0x00ffffffu));
    writeTokenColours (set);
}

void deriveControlSurfaceTokens()
{
    const auto fill = token (Token::controlFill);
    const auto fillActive = token (Token::controlFillActive);
    const auto border = token (Token::controlBorder);

    // withAlpha replaces the alpha instead of scaling it, so a half-transparent control.fill also
    // ends at 0.72 here, while the button background below keeps the fill's own alpha.
    setToken (Token::controlValueBg, fill.withAlpha (0.72f));
    setToken (Token::controlValueBgActive, fillActive);
    setToken (Token::controlValueBorder, border);
    setToken (Token::controlToggleBg, fill.withAlpha (0.76f));
    setToken (Token::controlToggleBgActive, fillActive);
    setToken (Token::controlToggleBorder, border);
    setToken (Token::controlDropdownBg, fill.withAlpha (0.78f));
    setToken (Token::controlDropdownBgActive, fillActive);
    setToken (Token::controlDropdownBorder, border);
    setToken (Token::controlButtonBg, fill);
    setToken (Token::controlButtonBgActive, fillActive);
    setToken (Token::controlButtonBorder, border);
}

void deriveControlTokens()
{
    deriveControlSurfaceTokens();
    setToken (Token::controlValueMark, token (Token::controlValue));
    setToken (Token::controlToggleMark, token (Token::accentPrimary));
    setToken (Token::controlDropdownMark, token (Token::controlText));
    setToken (Token::controlButtonMark, token (Token::accentPrimary));
}
} // namespace quarlow::ui
