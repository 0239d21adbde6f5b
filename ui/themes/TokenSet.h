#pragma once

#include "ThemeTokens.h"

#include <array>

namespace quarlow::ui
{
// The 42 colours a theme writes, in the slot order of the built-in table and of theme files.
// Slots 18 to 20 (indicator.modulation, accent.ember, accent.live) differ from the Token order.
constexpr int tokenSetSize = 42;
using TokenSet = std::array<juce::Colour, tokenSetSize>;
// The same set as packed 0xRRGGBB values, each an opaque colour.
using PackedTokenSet = std::array<juce::uint32, tokenSetSize>;

// The token that a slot writes.
Token tokenForSlot (int slot);

// The tokens' current values, slot by slot.
TokenSet currentTokenSet();

// Writes every slot into its token, then derives the control tokens.
void writeTokenColours (const TokenSet& tokens);
void applyTokenSet (const PackedTokenSet& packed);

// The eighteen control tokens that follow from control.fill .. control.value and accent.primary.
void deriveControlTokens();
// The same without the four mark tokens, which the appearance adjustment keeps.
void deriveControlSurfaceTokens();
} // namespace quarlow::ui
