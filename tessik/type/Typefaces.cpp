#include "Typefaces.h"

#include <BinaryData.h>

namespace tessik::type
{
juce::Typeface::Ptr typefaceFromFontData (const void* data, int size)
{
    if (data == nullptr || size <= 0)
        return nullptr;

    auto typeface = juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
    if (typeface == nullptr || typeface->getName().isEmpty())
        return nullptr;
    return typeface;
}

juce::Typeface::Ptr semiboldTypeface()
{
    static const auto typeface = typefaceFromFontData (BinaryData::InterSemiBold_otf, BinaryData::InterSemiBold_otfSize);
    return typeface;
}

juce::Typeface::Ptr bookTypeface()
{
    static const auto typeface = typefaceFromFontData (BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize);
    return typeface;
}

juce::Typeface::Ptr monoTypeface()
{
    static const auto typeface = typefaceFromFontData (BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize);
    return typeface;
}

juce::Typeface::Ptr bookItalicTypeface()
{
    static const auto typeface = typefaceFromFontData (BinaryData::InterItalic_otf, BinaryData::InterItalic_otfSize);
    return typeface;
}
} // namespace tessik::type
