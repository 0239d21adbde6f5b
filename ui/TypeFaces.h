#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quarlow::ui::type
{
// The program's eight embedded faces.
enum class FontFace : int
{
    book = 0,
    bookItalic = 1,
    semibold = 2,
    bold = 3,
    semiboldAlt = 4, // the semibold font data as a separate typeface object
    mono = 5,
    wide = 6,
    wideBold = 7
};

// The shared typeface of a face, created from the embedded font on first use; null for any
// other value or when the font data cannot be read.
juce::Typeface::Ptr typefaceFor (FontFace face);
} // namespace quarlow::ui::type
