#include "tessik/type/Typefaces.h"

#include <TessikTestFonts.h>

// The library's faces as a program that uses it installs them: from font files it embeds itself.
namespace
{
tessik::type::FaceFiles embeddedFaces()
{
    return { { TessikTestFonts::InterSemiBold_otf, TessikTestFonts::InterSemiBold_otfSize },
             { TessikTestFonts::InterRegular_otf, TessikTestFonts::InterRegular_otfSize },
             { TessikTestFonts::InterItalic_otf, TessikTestFonts::InterItalic_otfSize },
             { TessikTestFonts::JetBrainsMonoRegular_ttf, TessikTestFonts::JetBrainsMonoRegular_ttfSize } };
}

const bool facesInstalled = (tessik::type::setFaceFileSource (&embeddedFaces), true);
} // namespace
