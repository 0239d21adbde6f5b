#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui
{
// The editor's process-wide colour tokens, read at paint time (message thread only). They hold
// these initial values until a theme is applied.
enum class Token : int
{
    bgGround, bgSurface, bgSurface2, bgSurface3, bgPanel,
    borderHair, borderFocus,
    textPrimary, textSecondary, textTertiary, textDisabled,
    accentPrimary, accentDisplay, accentPrimaryText, accentBrand, accentHero, accentSelection, accentModRing,
    accentEmber, accentLive, indicatorModulation, semanticWarn, semanticError,
    sourceVelocity, sourceKeyTrack, sourceModWheel, sourceAftertouch, sourceLfo, sourceDcwA, sourceDcwB,
    sourceFilterEnv, sourceAmpEnv, sourceMacro1, sourceMacro2, sourceMacro3, sourceMacro4,
    controlFill, controlFillActive, controlBorder, controlBorderHover, controlText, controlValue,
    controlValueBg, controlValueBgActive, controlValueBorder, controlValueMark,
    controlToggleBg, controlToggleBgActive, controlToggleBorder, controlToggleMark,
    controlDropdownBg, controlDropdownBgActive, controlDropdownBorder, controlDropdownMark,
    controlButtonBg, controlButtonBgActive, controlButtonBorder, controlButtonMark,
    count
};

juce::Colour token (Token t);
void setToken (Token t, juce::Colour colour);

// The token's name as theme files and component properties spell it ("bg.surface2").
const char* tokenName (Token t);

// The token's value at program start.
juce::Colour initialTokenValue (Token t);
} // namespace quarlow::ui
