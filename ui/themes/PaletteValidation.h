#pragma once

#include "TokenSet.h"

#include <vector>

namespace quarlow::ui
{
struct PaletteIssue
{
    juce::String subject;
    juce::String message;
    float measured = 0.0f;
    float minimum = 0.0f;
};

struct PaletteValidation
{
    bool passed = true;
    juce::String summary;
    std::vector<PaletteIssue> issues; // in the order found
};

// Legibility of a token set: an opaque ground, text, borders and accents against the backgrounds,
// the control pairs, and that sources and the semantic colours stay apart. A translucent colour is
// measured as it shows over what it is drawn on. Every check runs; the summary quotes the first
// issue and the count.
PaletteValidation validatePalette (const TokenSet& tokens);
} // namespace quarlow::ui
