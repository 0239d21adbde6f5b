/*
 * Keeps the current colour of each token in one process-wide array, beside a constant table of
 * names and starting colours. Both are indexed by the enum's integer value, so reading, writing
 * and naming a token are array accesses behind a range check. The array is filled from the table
 * on first use and changes through setToken; nothing here locks it or tells components to repaint.
 */
#include "ThemeTokens.h"

#include <array>

namespace quarlow::ui
{
namespace
{
struct TokenRow
{
    const char* name;
    juce::uint32 argb;
};

constexpr TokenRow rows[] = {
    { "bg.ground", 0xFF1E2B27 }, { "bg.surface", 0xFF1A2F32 }, { "bg.surface2", 0xFF223E44 }, { "bg.surface3", 0xFF214149 },
    { "bg.panel", 0xFF0F1611 }, { "border.hair", 0xFF598996 }, { "border.focus", 0xFFD7FF38 }, { "text.primary", 0xFFF7F5DD },
    { "text.secondary", 0xFFC6DDD7 }, { "text.tertiary", 0xFFBBD7DB }, { "text.disabled", 0xFFA8BBC1 },
    { "accent.primary", 0xFFC8F500 }, { "accent.display", 0xFF9ABB29 }, { "accent.primaryText", 0xFFECFF7A },
    { "accent.brand", 0xFFC8F500 }, { "accent.hero", 0xFFD7FF38 }, { "accent.selection", 0xFF1A2700 },
    { "accent.modRing", 0xFF55B9FF }, { "accent.ember", 0xFFFF7A19 }, { "accent.live", 0xFFFF3C76 },
    { "indicator.modulation", 0xFFEB00FC }, { "semantic.warn", 0xFFFFB23E }, { "semantic.error", 0xFFFF5E6B },
    { "source.velocity", 0xFFF7F5DD }, { "source.keyTrack", 0xFF98BBC5 }, { "source.modWheel", 0xFF39D4FE },
    { "source.aftertouch", 0xFFFF6AC1 }, { "source.lfo", 0xFF9ABB29 }, { "source.dcwA", 0xFF7BB8FF },
    { "source.dcwB", 0xFFB98CFF }, { "source.filterEnv", 0xFF62E0CD }, { "source.ampEnv", 0xFFA7E2B6 },
    { "source.macro1", 0xFFEDA6F8 }, { "source.macro2", 0xFFFFA0C2 }, { "source.macro3", 0xFFFFB6A6 },
    { "source.macro4", 0xFFFFAF53 }, { "control.fill", 0xFF0D2A2F }, { "control.fillActive", 0xFF063C3F },
    { "control.border", 0xFF5B8F9E }, { "control.borderHover", 0xFF79A3B2 }, { "control.text", 0xFFF7F5DD },
    { "control.value", 0xFF9ABB29 }, { "control.valueBg", 0xB80D2A2F }, { "control.valueBgActive", 0xFF063C3F },
    { "control.valueBorder", 0xFF5B8F9E }, { "control.valueMark", 0xFF9ABB29 }, { "control.toggleBg", 0xC20D2A2F },
    { "control.toggleBgActive", 0xFF063C3F }, { "control.toggleBorder", 0xFF5B8F9E }, { "control.toggleMark", 0xFFC8F500 },
    { "control.dropdownBg", 0xC70D2A2F }, { "control.dropdownBgActive", 0xFF063C3F }, { "control.dropdownBorder", 0xFF5B8F9E },
    { "control.dropdownMark", 0xFFF7F5DD }, { "control.buttonBg", 0xFF0D2A2F }, { "control.buttonBgActive", 0xFF063C3F },
    { "control.buttonBorder", 0xFF5B8F9E }, { "control.buttonMark", 0xFFC8F500 },
};

// Catches a missing or extra row, but not two rows that are swapped.
static_assert (std::size (rows) == static_cast<size_t> (Token::count), "one row per token");

std::array<juce::Colour, static_cast<size_t> (Token::count)>& values()
{
    // Built at the first call, so code that runs during static initialisation can already read
    // tokens.
    static std::array<juce::Colour, static_cast<size_t> (Token::count)> tokens = []
    {
        std::array<juce::Colour, static_cast<size_t> (Token::count)> initial;
        for (size_t i = 0; i < initial.size(); ++i)
            initial[i] = juce::Colour (rows[i].argb);
        return initial;
    }();
    return tokens;
}

// Token::count is no token itself, and tokenForSlot returns it for a bad slot. The accessors then
// give transparent black or an empty name, and a write does nothing.
bool isValid (Token t)
{
    return static_cast<int> (t) >= 0 && t < Token::count;
}
} // namespace

juce::Colour token (Token t)
{
    return isValid (t) ? values()[static_cast<size_t> (t)] : juce::Colours::transparentBlack;
}

void setToken (Token t, juce::Colour colour)
{
    if (isValid (t))
        values()[static_cast<size_t> (t)] = colour;
}

const char* tokenName (Token t)
{
    return isValid (t) ? rows[static_cast<size_t> (t)].name : "";
}

// Reads the table, not the array, so earlier setToken calls don't show in the result.
juce::Colour initialTokenValue (Token t)
{
    return isValid (t) ? juce::Colour (rows[static_cast<size_t> (t)].argb) : juce::Colours::transparentBlack;
}
} // namespace quarlow::ui
