/*
 * Connects the widget library to this program by registering three functions with it: one for font
 * data, one for painting control surfaces and one for reading typed values.
 */
#include "WidgetServices.h"
#include "ControlSurface.h"
#include "processor/parameters/ParameterText.h"
#include "tessik/theme/ControlSurface.h"
#include "tessik/type/Typefaces.h"
#include "tessik/widgets/ValueTextReader.h"

#include <BinaryData.h>

namespace quarlow::ui
{
namespace
{
// The entries are matched by position: semibold, regular, italic, mono.
tessik::type::FaceFiles embeddedFaces()
{
    return { { BinaryData::InterSemiBold_otf, BinaryData::InterSemiBold_otfSize },
             { BinaryData::InterRegular_otf, BinaryData::InterRegular_otfSize },
             { BinaryData::InterItalic_otf, BinaryData::InterItalic_otfSize },
             { BinaryData::JetBrainsMonoRegular_ttf, BinaryData::JetBrainsMonoRegular_ttfSize } };
}

// Puts parseValueText behind the signature that is registered below; an empty optional means no
// value.
std::optional<double> readWithUnits (const juce::String& text, double minimum, double maximum)
{
    return parseValueText (text, minimum, maximum);
}
} // namespace

void installWidgetServices()
{
    tessik::type::setFaceFileSource (&embeddedFaces);
    tessik::theme::setControlSurfacePainter (&paintControlSurface);
    tessik::widgets::setValueTextReader (&readWithUnits);
}
} // namespace quarlow::ui
