/*
 * Builds the power symbol as one path scaled to its disc.
 */
#include "ui/widgets/PowerGlyph.h"

namespace quarlow::ui::primitives
{
juce::Path powerGlyphPath (juce::Rectangle<float> r)
{
    const auto d = juce::jmax (r.getWidth() - 10.0f, 0.0f);
    const auto h = juce::jmax (r.getHeight() - 10.0f, 0.0f) / 2.0f;
    const auto top = r.getY() + 5.0f;
    const auto cx = r.getX() + 5.0f + d / 2.0f;

    juce::Path glyph;
    // Angles run clockwise from twelve o'clock, so 0.7 to 5.583 leaves 0.7 radians open on either
    // side of the top.
    glyph.addCentredArc (cx, top + h + 0.8f, d / 2.0f, h, 0.0f, 0.7f, 5.58318567f, true);
    glyph.startNewSubPath (cx, top - 0.5f);
    glyph.lineTo (cx, top + h + 1.0f);
    return glyph;
}
} // namespace quarlow::ui::primitives
