#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::type
{
// The library's embedded faces, each created once on first use and kept until exit; null when
// the embedded bytes cannot be turned into a typeface.
juce::Typeface::Ptr semiboldTypeface();
juce::Typeface::Ptr bookTypeface();
juce::Typeface::Ptr monoTypeface();
// Its own file: the framework cannot slant a memory font, so the italic style needs real italics.
juce::Typeface::Ptr bookItalicTypeface();

// A typeface from embedded font bytes, or null when they hold no usable face.
juce::Typeface::Ptr typefaceFromFontData (const void* data, int size);
} // namespace tessik::type
