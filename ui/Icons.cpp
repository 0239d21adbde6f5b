/*
 * Supplies the interface's icons from SVG data built into the binary. An IconId travels as an int
 * to loadIcon, which gets the bytes from resourceFor, whitens two known colours and parses the
 * text into a drawable. One shared IconSet holds that loader, and all three drawing helpers end up
 * in it. A new id needs a case in resourceFor and a value below count, which sizes the set.
 */
#include "Icons.h"

#include <BinaryData.h>

namespace quarlow::ui::icons
{
namespace
{
// Only points at the embedded bytes and owns nothing, so it can be copied freely.
struct IconResource
{
    const char* data;
    int size;
};

IconResource resourceFor (int id)
{
    switch (static_cast<IconId> (id))
    {
        case IconId::search: return { BinaryData::search_svg, BinaryData::search_svgSize };
        case IconId::settings: return { BinaryData::settings_svg, BinaryData::settings_svgSize };
        case IconId::save: return { BinaryData::save_svg, BinaryData::save_svgSize };
        case IconId::x: return { BinaryData::x_svg, BinaryData::x_svgSize };
        case IconId::chevronLeft: return { BinaryData::chevronleft_svg, BinaryData::chevronleft_svgSize };
        case IconId::chevronRight: return { BinaryData::chevronright_svg, BinaryData::chevronright_svgSize };
        case IconId::chevronDown: return { BinaryData::chevrondown_svg, BinaryData::chevrondown_svgSize };
        case IconId::menu: return { BinaryData::menu_svg, BinaryData::menu_svgSize };
        case IconId::play: return { BinaryData::play_svg, BinaryData::play_svgSize };
        case IconId::pause: return { BinaryData::pause_svg, BinaryData::pause_svgSize };
        case IconId::skipBack: return { BinaryData::skipback_svg, BinaryData::skipback_svgSize };
        case IconId::skipForward: return { BinaryData::skipforward_svg, BinaryData::skipforward_svgSize };
        case IconId::dice5: return { BinaryData::dice5_svg, BinaryData::dice5_svgSize };
        case IconId::shuffle: return { BinaryData::shuffle_svg, BinaryData::shuffle_svgSize };
        case IconId::refreshCcw: return { BinaryData::refreshccw_svg, BinaryData::refreshccw_svgSize };
        case IconId::folderOpen: return { BinaryData::folderopen_svg, BinaryData::folderopen_svgSize };
        case IconId::trash: return { BinaryData::trash_svg, BinaryData::trash_svgSize };
        case IconId::copy: return { BinaryData::copy_svg, BinaryData::copy_svgSize };
        case IconId::link2: return { BinaryData::link2_svg, BinaryData::link2_svgSize };
        case IconId::pencilLine: return { BinaryData::pencilline_svg, BinaryData::pencilline_svgSize };
        case IconId::info: return { BinaryData::info_svg, BinaryData::info_svgSize };
        case IconId::triangleAlert: return { BinaryData::trianglealert_svg, BinaryData::trianglealert_svgSize };
        case IconId::productIcon: return { BinaryData::icon_svg, BinaryData::icon_svgSize };
        case IconId::count: break;
    }
    // Reached by count and by any number without a case; loadIcon turns the null data into a null
    // drawable.
    return { nullptr, 0 };
}

// The icon as an all-white drawing (the set recolours it when painting), or null. The text is
// read at the resource's own size: a size taken from anywhere else would cut the document or
// read past it.
std::unique_ptr<juce::Drawable> loadIcon (int id)
{
    const auto resource = resourceFor (id);
    if (resource.data == nullptr || resource.size <= 0)
        return nullptr;

    auto text = juce::String::fromUTF8 (resource.data, resource.size);
    // Plain text replacement that respects case, so a colour written any other way in an SVG stays
    // as it is.
    text = text.replace ("currentColor", "#ffffff").replace ("#DBED56", "#ffffff");

    // Malformed XML gives null here, which is passed on as a missing icon.
    auto svg = juce::parseXML (text);
    return svg != nullptr ? juce::Drawable::createFromSVG (*svg) : nullptr;
}
} // namespace

tessik::svg_icon::IconSet& iconSet()
{
    // Built on first use and then shared by all callers, so the returned reference stays valid
    // until the program shuts down its statics.
    static tessik::svg_icon::IconSet set (static_cast<int> (IconId::count), &loadIcon);
    return set;
}

void draw (juce::Graphics& g, IconId id, juce::Rectangle<float> area, juce::Colour colour, float inset)
{
    iconSet().paint (g, static_cast<int> (id), area, colour, inset);
}

tessik::svg_icon::IconPainter centredPainter (IconId id, int size)
{
    return iconSet().painter (static_cast<int> (id), size);
}

tessik::svg_icon::IconPainter painter (IconId id, int inset)
{
    // Captures the id and inset by value, so the painter can outlive this call. The set is looked
    // up only when it paints.
    return [id, inset] (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour)
    { draw (g, id, area, colour, static_cast<float> (inset)); };
}
} // namespace quarlow::ui::icons
