/*
 * Carries colours between the editor's tokens and the widget theme, in both directions. Publishing
 * fills a fresh default theme from the tokens and makes it the active one; applying a widget theme
 * spreads its roles over the tokens, derives further tokens from them and then activates that
 * theme itself. The two sets do not match one to one, so a round trip loses detail: textMuted is
 * taken from textTertiary on the way out, but fills both textSecondary and textTertiary on the way
 * in.
 */
#include "ThemePublishing.h"
#include "ThemeTokens.h"
#include "TokenSet.h"

namespace quarlow::ui
{
using tessik::theme::ColourRole;

void publishTokensToTheme()
{
    struct Pair
    {
        ColourRole role;
        Token from;
    };
    // One token may feed several roles, as accentModRing does for accentSecondary and
    // accentModRing. Each role should appear once, since a later row would overwrite an earlier
    // one.
    static constexpr Pair pairs[] = {
        { ColourRole::surfaceBase, Token::bgGround },          { ColourRole::surfaceRaised, Token::bgSurface },
        { ColourRole::surfacePanel, Token::bgPanel },          { ColourRole::surfaceOverlay, Token::bgSurface2 },
        { ColourRole::borderSubtle, Token::borderHair },       { ColourRole::borderFocus, Token::borderFocus },
        { ColourRole::textPrimary, Token::textPrimary },       { ColourRole::textMuted, Token::textTertiary },
        { ColourRole::textDisabled, Token::textDisabled },     { ColourRole::accentPrimary, Token::accentPrimary },
        { ColourRole::accentDisplay, Token::accentDisplay },   { ColourRole::accentPrimaryText, Token::bgGround },
        { ColourRole::accentBrand, Token::accentBrand },       { ColourRole::accentSecondary, Token::accentModRing },
        { ColourRole::accentSelection, Token::accentSelection }, { ColourRole::accentModRing, Token::accentModRing },
        { ColourRole::accentEmber, Token::accentEmber },       { ColourRole::accentLive, Token::accentLive },
        { ColourRole::semanticWarn, Token::semanticWarn },     { ColourRole::semanticError, Token::semanticError },
        // The modulation values and the lifted surface follow the theme: the default's near-white
        // values vanished on the light cards, its dark teal hover on every light control.
        { ColourRole::indicatorModulation, Token::indicatorModulation }, { ColourRole::surfaceLifted, Token::bgSurface3 },
    };

    // Roles missing from the table keep the default theme's colours. Starting from the active
    // theme instead would let such roles carry over from a widget theme applied earlier.
    auto theme = tessik::theme::makeDefaultTheme();
    for (const auto& pair : pairs)
        theme.colours[pair.role] = token (pair.from);
    tessik::theme::activeTheme().assign (std::move (theme));
}

// Order matters inside: several lines read tokens that earlier lines have just written, such as
// textPrimary, borderHair and accentDisplay, and moved above their source they would pick up the
// previous theme's colour. bgSurface3, indicatorModulation and the filter, amp and macro sources
// are not written here.
void tokensFromWidgetTheme (const tessik::theme::Theme& t)
{
    const auto role = [&t] (ColourRole r) { return t.colour (r); };

    setToken (Token::bgGround, role (ColourRole::surfaceBase));
    setToken (Token::bgSurface, role (ColourRole::surfaceRaised));
    setToken (Token::bgSurface2, role (ColourRole::surfaceOverlay));
    setToken (Token::bgPanel, role (ColourRole::surfacePanel));
    setToken (Token::borderHair, role (ColourRole::borderSubtle));
    setToken (Token::borderFocus, role (ColourRole::borderFocus));
    setToken (Token::textPrimary, role (ColourRole::textPrimary));
    setToken (Token::textSecondary, role (ColourRole::textMuted));
    setToken (Token::textTertiary, role (ColourRole::textMuted));
    setToken (Token::textDisabled, role (ColourRole::textDisabled));
    setToken (Token::accentPrimary, role (ColourRole::accentPrimary));
    setToken (Token::accentDisplay, role (ColourRole::accentDisplay));
    setToken (Token::accentPrimaryText, token (Token::textPrimary));
    setToken (Token::accentBrand, role (ColourRole::accentBrand));
    setToken (Token::accentHero, role (ColourRole::borderFocus));
    setToken (Token::accentSelection, role (ColourRole::accentSelection));
    setToken (Token::accentModRing, role (ColourRole::accentModRing));
    setToken (Token::accentEmber, role (ColourRole::accentEmber));
    setToken (Token::accentLive, role (ColourRole::accentLive));
    setToken (Token::semanticWarn, role (ColourRole::semanticWarn));
    setToken (Token::semanticError, role (ColourRole::semanticError));

    setToken (Token::sourceVelocity, token (Token::textPrimary));
    setToken (Token::sourceKeyTrack, token (Token::textSecondary));
    setToken (Token::sourceModWheel, role (ColourRole::accentSecondary));
    setToken (Token::sourceAftertouch, token (Token::accentLive));
    setToken (Token::sourceLfo, token (Token::accentDisplay));
    setToken (Token::sourceDcwA, token (Token::accentModRing));
    setToken (Token::sourceDcwB, role (ColourRole::accentSecondary));

    const auto surface2 = token (Token::bgSurface2);
    setToken (Token::controlFill, surface2);
    // brighter() moves each channel about 15 percent of the way to white (1 - 1/1.18), so a
    // channel of 32 becomes 66.
    setToken (Token::controlFillActive, surface2.brighter (0.18f));
    setToken (Token::controlBorder, token (Token::borderHair));
    // Hover lies 36 percent of the way from the hairline to the display accent: between opaque
    // channels 50 and 150 that is about 86.
    setToken (Token::controlBorderHover, token (Token::borderHair).interpolatedWith (token (Token::accentDisplay), 0.36f));
    setToken (Token::controlText, token (Token::textPrimary));
    setToken (Token::controlValue, token (Token::accentDisplay));
}

void applyWidgetTheme (const tessik::theme::Theme& theme)
{
    tokensFromWidgetTheme (theme);
    // Without this the marks and control backgrounds kept the previous theme's accent and fill,
    // and the same stored theme looked different after a restart.
    deriveControlTokens();
    // Assigned as given rather than through publishTokensToTheme, whose table would, for one,
    // replace the theme's accentSecondary with its accentModRing.
    tessik::theme::activeTheme().assign (theme);
}
} // namespace quarlow::ui
