/*
 * Measures how far text stands out from what is painted behind it. A component tree is painted
 * twice into software images, with its glyphs and without, while a recording renderer notes the
 * place, colour and character of each solid-coloured glyph. Neighbouring glyphs of one look are
 * joined into texts, and the measuring step then walks the pixels of each text's ink, comparing
 * the two pictures. The component tree must paint the same both times and keep its layout until
 * the measuring is done, as texts are matched to pixels and components by position alone.
 */
#include "TextContrastAudit.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace quarlow::test
{
namespace
{
struct Glyph
{
    juce::juce_wchar character = '?';
    juce::Rectangle<int> ink; // empty for a glyph without outline (a space) or one cut off entirely
    juce::Point<float> origin;
    float height = 0.0f;
    // Compared by address to tell runs apart, never followed.
    const juce::Typeface* typeface = nullptr;
    juce::Colour colour;
};

// Which character a glyph number stands for in a typeface: the reverse of the typeface's own
// character map, over the ranges the editor writes in.
class GlyphCharacters
{
public:
    juce::juce_wchar characterOf (juce::Typeface& typeface, int glyph)
    {
        auto& map = maps[&typeface];
        if (map.empty())
            fill (typeface, map);
        const auto found = map.find (glyph);
        return found != map.end() ? found->second : juce::juce_wchar ('?');
    }

private:
    static void fill (juce::Typeface& typeface, std::map<int, juce::juce_wchar>& map)
    {
        const std::pair<int, int> ranges[] = { { 0x20, 0x7e }, { 0xa0, 0x17f }, { 0x2010, 0x2044 }, { 0x2190, 0x21ff }, { 0x2212, 0x2212 } };
        for (const auto& [first, last] : ranges)
            for (int c = first; c <= last; ++c)
            {
                juce::Array<int> glyphs;
                juce::Array<float> offsets;
                typeface.getGlyphPositions (juce::String::charToString ((juce::juce_wchar) c), glyphs, offsets);
                // Characters that shape into several glyphs are passed over. Where characters
                // share a glyph the first one scanned wins, so a plain space (0x20) is kept over a
                // no-break space (0xa0).
                if (glyphs.size() == 1 && map.find (glyphs[0]) == map.end())
                    map[glyphs[0]] = (juce::juce_wchar) c;
            }
        // Keeps the map from staying empty when no character matched, since an empty map is what
        // makes characterOf scan the typeface again.
        map.emplace (-1, '?');
    }

    std::map<const juce::Typeface*, std::map<int, juce::juce_wchar>> maps;
};

// The framework's software renderer, noting each glyph with its colour and where it lands, and
// drawing it or not. Transparency layers are followed so that a glyph inside one is placed in the
// final picture and takes the layer's opacity.
class GlyphRecorder final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    GlyphRecorder (const juce::Image& image, bool shouldDrawGlyphs, std::vector<Glyph>& out, GlyphCharacters& characterMap)
        : juce::LowLevelGraphicsSoftwareRenderer (image), drawGlyphs (shouldDrawGlyphs), glyphs (out), characters (characterMap)
    {
    }

    void beginTransparencyLayer (float opacity) override
    {
        // The clip must be read before the base class begins the layer: it then draws into an
        // image whose origin is the clip's corner. Offsets add and opacities multiply through
        // nested layers: corners at (10, 20) and then (5, 5) place a glyph from (15, 25), and 0.5
        // within 0.5 gives 0.25.
        auto layer = layers.back();
        if (stack->clip != nullptr)
            layer.offset += stack->clip->getClipBounds().getPosition();
        layer.alpha *= opacity;
        layers.push_back (layer);
        juce::LowLevelGraphicsSoftwareRenderer::beginTransparencyLayer (opacity);
    }

    void endTransparencyLayer() override
    {
        juce::LowLevelGraphicsSoftwareRenderer::endTransparencyLayer();
        // The bottom entry stands for the picture itself and stays, so layers.back() is valid at
        // any time.
        if (layers.size() > 1)
            layers.pop_back();
    }

    void drawGlyph (int glyphNumber, const juce::AffineTransform& transform) override
    {
        record (glyphNumber, transform);
        if (drawGlyphs)
            juce::LowLevelGraphicsSoftwareRenderer::drawGlyph (glyphNumber, transform);
    }

private:
    struct Layer
    {
        juce::Point<int> offset;
        float alpha = 1.0f;
    };

    void record (int glyphNumber, const juce::AffineTransform& transform)
    {
        const auto& state = *stack;
        // A gradient or image fill has no single colour to compare, so such a glyph is left out of
        // the list, though drawGlyph still treats it like the others.
        if (state.clip == nullptr || ! state.fillType.isColour())
            return;
        const auto& font = state.font;
        auto typeface = font.getTypefacePtr();
        if (typeface == nullptr)
            return;

        const float height = font.getHeight();
        // Typeface outlines are in units of the font height, so they are scaled first, then placed
        // by the glyph's transform, then by the context's.
        const auto toDevice = juce::AffineTransform::scale (height * font.getHorizontalScale(), height)
                                  .followedBy (transform)
                                  .followedBy (state.transform.getTransform());
        juce::Path outline;
        typeface->getOutlineForGlyph (glyphNumber, outline);

        Glyph glyph;
        glyph.character = characters.characterOf (*typeface, glyphNumber);
        // Clipped before the layer offset is added, because the clip and the outline are both
        // still in the layer's coordinates here.
        if (! outline.isEmpty())
            glyph.ink = outline.getBoundsTransformed (toDevice).getSmallestIntegerContainer().getIntersection (state.clip->getClipBounds());
        const auto& layer = layers.back();
        if (! glyph.ink.isEmpty())
            glyph.ink += layer.offset;
        float x = 0.0f, y = 0.0f;
        transform.followedBy (state.transform.getTransform()).transformPoint (x, y);
        glyph.origin = juce::Point<float> (x, y) + layer.offset.toFloat();
        glyph.height = height * std::abs (state.transform.getTransform().getScaleFactor());
        glyph.typeface = typeface.get();
        glyph.colour = state.fillType.colour.withMultipliedAlpha (layer.alpha);
        glyphs.push_back (glyph);
    }

    const bool drawGlyphs;
    std::vector<Glyph>& glyphs;
    GlyphCharacters& characters;
    std::vector<Layer> layers { Layer {} };
};

juce::Image paintRecording (juce::Component& root, bool drawGlyphs, std::vector<Glyph>& glyphs, GlyphCharacters& characters)
{
    juce::Image image (juce::Image::ARGB, juce::jmax (1, root.getWidth()), juce::jmax (1, root.getHeight()), true, juce::SoftwareImageType());
    {
        GlyphRecorder context (image, drawGlyphs, glyphs, characters);
        juce::Graphics g (context);
        // True ignores the root's own alpha; its children's still count.
        root.paintEntireComponent (g, true);
    }
    return image;
}

// Same look, same baseline within half a pixel, and a step right of under 2.5 heights: at height
// 12 the next glyph must start less than 30 pixels on. A wrapped line goes back left and down, so
// it starts a new text.
bool continuesRun (const Glyph& previous, const Glyph& next)
{
    return next.typeface == previous.typeface && std::abs (next.height - previous.height) < 0.01f && next.colour == previous.colour
           && std::abs (next.origin.y - previous.origin.y) < 0.5f && next.origin.x > previous.origin.x - 0.5f
           && next.origin.x - previous.origin.x < previous.height * 2.5f;
}

std::vector<DrawnText> groupIntoTexts (const std::vector<Glyph>& glyphs, juce::Rectangle<int> picture)
{
    std::vector<DrawnText> texts;
    const Glyph* previous = nullptr;
    for (const auto& glyph : glyphs)
    {
        if (previous == nullptr || ! continuesRun (*previous, glyph))
            texts.push_back ({ {}, {}, glyph.colour });
        auto& text = texts.back();
        text.text += juce::String::charToString (glyph.character);
        // A space has no ink: it adds its character but leaves the bounds as they are.
        const auto ink = glyph.ink.getIntersection (picture);
        if (! ink.isEmpty())
            text.ink = text.ink.isEmpty() ? ink : text.ink.getUnion (ink);
        previous = &glyph;
    }
    texts.erase (std::remove_if (texts.begin(), texts.end(), [] (const DrawnText& t) { return t.ink.isEmpty() || t.colour.getAlpha() == 0; }),
                 texts.end());
    return texts;
}

juce::Colour opaque (juce::Colour c)
{
    // Pixels that nothing painted are transparent and so count as black.
    return juce::Colours::black.overlaidWith (c);
}

int channelDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

float linear (juce::uint8 channel)
{
    const float c = (float) channel / 255.0f;
    return c <= 0.04045f ? c / 12.92f : std::pow ((c + 0.055f) / 1.055f, 2.4f);
}

float luminance (juce::Colour c)
{
    return 0.2126f * linear (c.getRed()) + 0.7152f * linear (c.getGreen()) + 0.0722f * linear (c.getBlue());
}

juce::Component* deepestVisibleAt (juce::Component& parent, juce::Point<int> point)
{
    // Backwards, as later children lie in front; the first visible one whose bounds hold the point
    // ends the search among its siblings.
    for (int i = parent.getNumChildComponents(); --i >= 0;)
    {
        auto* child = parent.getChildComponent (i);
        if (! child->isVisible())
            continue;
        const auto local = child->getLocalPoint (&parent, point);
        if (child->getLocalBounds().contains (local))
            return deepestVisibleAt (*child, local);
    }
    return &parent;
}
} // namespace

float contrastRatio (juce::Colour a, juce::Colour b)
{
    // The order of the colours does not matter. Black on white gives 1.05 / 0.05 = 21, equal
    // colours give 1.
    const float la = luminance (a), lb = luminance (b);
    return (juce::jmax (la, lb) + 0.05f) / (juce::jmin (la, lb) + 0.05f);
}

TextRendering renderRecordingText (juce::Component& root)
{
    GlyphCharacters characters;
    std::vector<Glyph> drawn, leftOut;
    TextRendering rendering;
    rendering.withText = paintRecording (root, true, drawn, characters);
    rendering.withoutText = paintRecording (root, false, leftOut, characters);
    rendering.texts = groupIntoTexts (drawn, rendering.withText.getBounds());
    return rendering;
}

std::vector<MeasuredText> measureTextContrast (const TextRendering& rendering, juce::Component& root)
{
    std::vector<MeasuredText> measured;
    const juce::Image::BitmapData with (rendering.withText, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData without (rendering.withoutText, juce::Image::BitmapData::readOnly);
    std::vector<float> ratios;
    for (const auto& text : rendering.texts)
    {
        MeasuredText m;
        m.text = text;
        const float alpha = text.colour.getFloatAlpha();
        const auto ink = text.colour.withAlpha (1.0f);
        // The largest channel change the text's colour should make, and the largest found between
        // the pictures. Text painted over afterwards leaves the second small: with 200 expected,
        // at least 70 must show.
        int expected = 0, shown = 0;
        ratios.clear();
        for (int y = text.ink.getY(); y < text.ink.getBottom(); ++y)
            for (int x = text.ink.getX(); x < text.ink.getRight(); ++x)
            {
                const auto behind = opaque (without.getPixelColour (x, y));
                // The colour a fully covered pixel would have, so thin or smoothed strokes do not
                // lower the ratio.
                const auto glyph = behind.interpolatedWith (ink, alpha);
                expected = juce::jmax (expected, channelDistance (glyph, behind));
                shown = juce::jmax (shown, channelDistance (opaque (with.getPixelColour (x, y)), behind));
                ratios.push_back (contrastRatio (glyph, behind));
            }
        if (ratios.empty())
            continue;
        // Close to the worst background, without letting a few odd pixels decide: of 200 ratios it
        // takes the 21st lowest, and of fewer than ten the lowest.
        const auto tenth = ratios.begin() + (std::ptrdiff_t) (ratios.size() / 10);
        std::nth_element (ratios.begin(), tenth, ratios.end());
        m.ratio = *tenth;
        // A glyph that nearly matches its background shows little either way: it counts as shown.
        m.visible = expected < 24 || (float) shown >= 0.35f * (float) expected;
        m.component = deepestVisibleAt (root, text.ink.getCentre());
        m.inkInComponent = m.component->getLocalArea (&root, text.ink);
        measured.push_back (m);
    }
    return measured;
}
} // namespace quarlow::test
