/*
 * Judges a token set by running a fixed list of contrast, opacity and distance checks through one
 * Checker. Each shortfall is stored as an issue with its measured value and minimum, and no check
 * stops the ones after it. The shown backgrounds are worked out once, from the ground and card
 * colours, before the first check. finish() writes the summary and moves the result out, so it has
 * to be the last call.
 */
#include "PaletteValidation.h"
#include "OkLab.h"
#include "tessik/theme/ThemeContrast.h"

namespace quarlow::ui
{
namespace
{
// Finds the position by search, so callers need not assume that a token's enum value is its index
// in the set. A token without a slot would read slot 0, so checks should name only tokens that
// have one.
int slotOf (Token t)
{
    for (int i = 0; i < tokenSetSize; ++i)
        if (tokenForSlot (i) == t)
            return i;
    return 0;
}

class Checker
{
public:
    explicit Checker (const TokenSet& set)
        : tokens (set), shown (colour (Token::bgGround), colour (Token::bgSurface))
    {
    }

    // Measured as it shows: over the background as that shows, the cards (bg.surface) on the
    // ground and every other background on the ground or on a card.
    void contrast (Token foreground, Token background, float minimum)
    {
        const float ratio = tessik::theme::lowestContrastOver (colour (foreground), shownBackground (background));
        // A ratio equal to the minimum passes. The message rounds to two decimals, so 4.498
        // against 4.5 fails and reads "contrast 4.50 below 4.5".
        if (ratio >= minimum)
            return;
        const auto subject = juce::String (tokenName (foreground)) + " on " + tokenName (background);
        add ({ subject, subject + " contrast " + juce::String (ratio, 2) + " below " + juce::String (minimum, 1), ratio, minimum });
    }

    // Text that has no minimum of its own still must not fade away through its alpha.
    void translucentText (Token foreground, Token background)
    {
        // Opaque text is skipped however weak its contrast; from alpha 254 down the floor applies.
        if (! colour (foreground).isOpaque())
            contrast (foreground, background, tessik::theme::translucentTextFloor);
    }

    // Nothing of the theme lies beneath the ground: what showed through would be the host's window.
    void opaque (Token ground)
    {
        const auto c = colour (ground);
        // The issue reports alpha as the measurement: alpha 128 gives about 0.50 against a minimum
        // of 1.
        if (! c.isOpaque())
            add ({ tokenName (ground), tessik::theme::translucentGroundMessage (tokenName (ground), c), c.getFloatAlpha(), 1.0f });
    }

    void distance (Token first, Token second, float minimum)
    {
        // Alpha plays no part here: two tokens with equal red, green and blue have distance 0 and
        // fail even if their alphas differ.
        const float d = perceptualDistance (colour (first), colour (second));
        if (d >= minimum)
            return;
        add ({ juce::String (tokenName (first)) + " vs " + tokenName (second),
               juce::String (tokenName (first)) + " and " + tokenName (second) + " perceptual distance " + juce::String (d, 3)
                   + " below " + juce::String (minimum, 3),
               d, minimum });
    }

    PaletteValidation finish()
    {
        if (result.issues.empty())
            result.summary = "Theme palette passed validation.";
        else
        {
            const auto count = (int) result.issues.size();
            // The count includes the quoted issue, so a single one ends in "(1 issue)" and three
            // end in "(3 issues)".
            result.summary = result.issues.front().message + " (" + juce::String (count) + " issue" + (count == 1 ? "" : "s") + ")";
        }
        // A plain return would copy a member, so the move hands over the issue list instead and
        // leaves the Checker spent.
        return std::move (result);
    }

private:
    juce::Colour colour (Token t) const { return tokens[(size_t) slotOf (t)]; }

    // Gives a list because a translucent background looks different on the ground and on a card.
    std::vector<juce::Colour> shownBackground (Token background) const
    {
        if (background == Token::bgGround)
            return shown.ground();
        if (background == Token::bgSurface)
            return shown.card();
        return shown.other (colour (background));
    }

    void add (PaletteIssue issue)
    {
        // The flag is cleared only here, together with adding an issue, so passed is false exactly
        // when the list is not empty.
        result.passed = false;
        result.issues.push_back (std::move (issue));
    }

    // Must stay declared before shown: members are initialised in declaration order, and the
    // initialiser of shown reads colours through this reference. The set itself is not copied and
    // must outlive the Checker.
    const TokenSet& tokens;
    tessik::theme::ShownBackgrounds shown;
    PaletteValidation result;
};

constexpr Token backgrounds[] = { Token::bgGround, Token::bgSurface, Token::bgSurface2, Token::bgSurface3, Token::bgPanel };

// The sources are listed here for contrast and again below for distance, so a new source belongs
// in both lists.
constexpr Token marksOnBackgrounds[] = {
    Token::borderFocus, Token::accentPrimary, Token::accentDisplay, Token::accentBrand, Token::accentModRing,
    Token::accentEmber, Token::accentLive, Token::semanticWarn, Token::semanticError,
    Token::sourceVelocity, Token::sourceKeyTrack, Token::sourceModWheel, Token::sourceAftertouch, Token::sourceLfo,
    Token::sourceDcwA, Token::sourceDcwB, Token::sourceFilterEnv, Token::sourceAmpEnv,
    Token::sourceMacro1, Token::sourceMacro2, Token::sourceMacro3, Token::sourceMacro4,
};

constexpr Token sources[] = {
    Token::sourceVelocity, Token::sourceKeyTrack, Token::sourceModWheel, Token::sourceAftertouch, Token::sourceLfo,
    Token::sourceDcwA, Token::sourceDcwB, Token::sourceFilterEnv, Token::sourceAmpEnv,
    Token::sourceMacro1, Token::sourceMacro2, Token::sourceMacro3, Token::sourceMacro4,
};
} // namespace

PaletteValidation validatePalette (const TokenSet& tokens)
{
    Checker check (tokens);

    // Runs first so that a translucent ground, when there is one, is the issue the summary quotes.
    check.opaque (Token::bgGround);
    for (auto background : backgrounds)
    {
        check.contrast (Token::textPrimary, background, 4.5f);
        check.contrast (Token::textSecondary, background, 4.5f);
        check.translucentText (Token::textTertiary, background);
        check.translucentText (Token::textDisabled, background);
        // bg.surface3 carries text only.
        if (background == Token::bgSurface3)
            continue;
        check.contrast (Token::borderHair, background, 2.0f);
        for (auto mark : marksOnBackgrounds)
            check.contrast (mark, background, 3.0f);
    }

    check.contrast (Token::accentPrimaryText, Token::accentSelection, 4.5f);
    check.contrast (Token::controlText, Token::controlFill, 4.5f);
    check.contrast (Token::controlText, Token::controlFillActive, 4.5f);
    check.contrast (Token::controlBorder, Token::controlFill, 2.0f);
    check.contrast (Token::controlBorderHover, Token::controlFill, 3.0f);
    check.contrast (Token::controlValue, Token::controlFill, 3.0f);

    // Starting j after i measures each pair once and no source against itself: 13 sources give 78
    // distances.
    for (size_t i = 0; i < std::size (sources); ++i)
        for (size_t j = i + 1; j < std::size (sources); ++j)
            check.distance (sources[i], sources[j], 0.03f);

    check.distance (Token::semanticError, Token::accentPrimary, 0.05f);
    check.distance (Token::semanticWarn, Token::accentPrimary, 0.05f);

    return check.finish();
}
} // namespace quarlow::ui
