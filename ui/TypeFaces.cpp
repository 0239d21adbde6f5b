/*
 * Hands out one typeface per face, built from font data compiled into the program and then kept,
 * so that later requests share the same object.
 */
#include "TypeFaces.h"
#include "tessik/type/Typefaces.h"

#include <BinaryData.h>

namespace quarlow::ui::type
{
namespace
{
// The body does not use Face: the number gives each face its own instantiation and so its own
// static. Faces 2 and 4 pass the same bytes yet keep two objects; a number used twice would return
// whichever typeface was made first.
template <int Face>
juce::Typeface::Ptr makeOnce (const char* data, int size)
{
    // Initialised once, so a null result is kept as well and not retried.
    static const auto typeface = tessik::type::typefaceFromFontData (data, size);
    return typeface;
}
} // namespace

juce::Typeface::Ptr typefaceFor (FontFace face)
{
    switch (face)
    {
        case FontFace::book: return makeOnce<0> (BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize);
        case FontFace::bookItalic: return makeOnce<1> (BinaryData::InterItalic_otf, BinaryData::InterItalic_otfSize);
        case FontFace::semibold: return makeOnce<2> (BinaryData::InterSemiBold_otf, BinaryData::InterSemiBold_otfSize);
        case FontFace::bold: return makeOnce<3> (BinaryData::InterBold_otf, BinaryData::InterBold_otfSize);
        case FontFace::semiboldAlt: return makeOnce<4> (BinaryData::InterSemiBold_otf, BinaryData::InterSemiBold_otfSize);
        case FontFace::mono: return makeOnce<5> (BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize);
        case FontFace::wide: return makeOnce<6> (BinaryData::LeagueSpartanRegular_otf, BinaryData::LeagueSpartanRegular_otfSize);
        case FontFace::wideBold: return makeOnce<7> (BinaryData::LeagueSpartanBold_otf, BinaryData::LeagueSpartanBold_otfSize);
    }
    return nullptr;
}
} // namespace quarlow::ui::type
