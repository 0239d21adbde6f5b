/*
 * Turns embedded font bytes into typefaces: an atomic pointer holds the installed source function,
 * which is asked for one face's bytes, and the resulting typeface stays in a function-local
 * static. That static keeps a null as well, so setFaceFileSource has to run before a face is first
 * requested; a source installed later cannot change that face.
 */
#include "Typefaces.h"

#include <atomic>

namespace tessik::type
{
namespace
{
std::atomic<FaceFileSource> installedSource { nullptr };

juce::Typeface::Ptr typefaceFrom (FontBytes FaceFiles::*face)
{
    const auto source = installedSource.load (std::memory_order_relaxed);
    if (source == nullptr)
        return nullptr;
    const auto bytes = source().*face;
    return typefaceFromFontData (bytes.data, bytes.size);
}
} // namespace

void setFaceFileSource (FaceFileSource source) noexcept
{
    installedSource.store (source, std::memory_order_relaxed);
}

juce::Typeface::Ptr typefaceFromFontData (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    // Bytes that load but give a typeface without a name count as unusable too.
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;
    return typeface;
}

juce::Typeface::Ptr semiboldTypeface()
{
    static const auto typeface = typefaceFrom (&FaceFiles::semibold);
    return typeface;
}

juce::Typeface::Ptr bookTypeface()
{
    static const auto typeface = typefaceFrom (&FaceFiles::book);
    return typeface;
}

juce::Typeface::Ptr monoTypeface()
{
    static const auto typeface = typefaceFrom (&FaceFiles::mono);
    return typeface;
}

juce::Typeface::Ptr bookItalicTypeface()
{
    static const auto typeface = typefaceFrom (&FaceFiles::bookItalic);
    return typeface;
}
} // namespace tessik::type
