#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::type
{
// The bytes of one font file.
struct FontBytes
{
    const void* data = nullptr;
    int size = 0;
};

// The font files of the library's faces. The application embeds them and installs their source
// at start-up, before any text is drawn; a face without a file falls back to the framework's
// default face.
struct FaceFiles
{
    FontBytes semibold, book, bookItalic, mono;
};

// Asked once per face, at the face's first use; the bytes must live as long as the program.
using FaceFileSource = FaceFiles (*) ();

// Message thread, at start-up (it may run before main).
void setFaceFileSource (FaceFileSource source) noexcept;

// The library's faces, each created once on first use from the installed files and kept until
// exit; null when there is no file or its bytes cannot be turned into a typeface.
juce::Typeface::Ptr semiboldTypeface();
juce::Typeface::Ptr bookTypeface();
juce::Typeface::Ptr monoTypeface();
// Its own file: the framework cannot slant a memory font, so the italic style needs real italics.
juce::Typeface::Ptr bookItalicTypeface();

// A typeface from font bytes, or null when they hold no usable face.
juce::Typeface::Ptr typefaceFromFontData (const void* data, int size);
} // namespace tessik::type
