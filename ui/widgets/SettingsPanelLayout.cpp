/*
 * Computes the rectangles of the settings panel and of its scrolling body as plain geometry,
 * without touching a component. The frame is laid out first, its viewport rectangle then gives the
 * body's size, and the body is cut into sections whose rows are taken from top to bottom. Heights
 * are limited to what is left, so a small area gives short or empty rows.
 */
#include "SettingsPanelLayout.h"

namespace quarlow::ui::widgets
{
namespace
{
// Takes rows off the top of an area; each row's height is limited to what is left.
class Column
{
public:
    explicit Column (juce::Rectangle<int> a) : area (a) {}

    // The gap is skipped when no more than its own size is left, and the next row gets that
    // remainder: with a gap of 8, 10 left becomes 2, but 8 stays 8.
    juce::Rectangle<int> take (int height, int gapAfter)
    {
        const auto row = area.removeFromTop (juce::jmin (height, area.getHeight()));
        if (area.getHeight() > gapAfter)
            area.removeFromTop (gapAfter);
        return row;
    }
    juce::Rectangle<int> label() { return take (24, 0); }
    juce::Rectangle<int> control (bool last = false) { return take (48, last ? 0 : 8); }

    int y() const { return area.getY(); }
    int remaining() const { return area.getHeight(); }

    juce::Rectangle<int> area;
};

template <size_t N>
void splitInto (std::array<juce::Rectangle<int>, N>& cells, juce::Rectangle<int> row, int gap)
{
    const auto parts = splitRow (row, (int) N, gap);
    for (size_t i = 0; i < N; ++i)
        cells[i] = parts[i];
}
} // namespace

// The last cell takes the rounding remainder so that the row ends flush: 301 in 4 cells with gaps
// of 4 gives (301 - 12) / 4 = 72, and the last cell gets 73. The number of cells must be at least
// 1.
std::vector<juce::Rectangle<int>> splitRow (juce::Rectangle<int> row, int cells, int gap)
{
    std::vector<juce::Rectangle<int>> result;
    const int width = (row.getWidth() - gap * (cells - 1)) / cells;
    for (int i = 0; i < cells; ++i)
    {
        result.push_back (i == cells - 1 ? row : row.removeFromLeft (width));
        row.removeFromLeft (gap);
    }
    return result;
}

SettingsPanelFrameLayout layoutSettingsPanel (juce::Rectangle<int> bounds)
{
    SettingsPanelFrameLayout layout;
    auto area = bounds.reduced (16);
    auto header = area.removeFromTop (juce::jmin (48, area.getHeight()));
    const int side = juce::jmin (48, header.getWidth());
    layout.close = header.removeFromRight (side).withSizeKeepingCentre (side, side);
    layout.header = header;
    layout.subtitle = area.removeFromTop (juce::jmin (24, area.getHeight()));
    area.removeFromTop (juce::jmin (16, area.getHeight()));
    layout.viewport = area;
    return layout;
}

juce::Rectangle<int> settingsBodyBounds (juce::Rectangle<int> viewport)
{
    const int height = juce::jmax (settingsBodyMinHeight, viewport.getHeight());
    // A body taller than the viewport brings up the scroll bar, so its width leaves room for the
    // bar.
    const int width = viewport.getWidth() - (height > viewport.getHeight() ? settingsScrollBarThickness : 0);
    return { 0, 0, juce::jmax (0, width), height };
}

SettingsBodyLayout layoutSettingsBody (juce::Rectangle<int> bounds)
{
    SettingsBodyLayout layout;
    Column body (bounds.reduced (16));

    // Each height must hold the rows placed in that section below, for example 24 + 56 + 24 + 48 =
    // 152 for the presets. A new row needs a larger number here.
    const int contentHeights[] = { 160, 400, 152, 24 };
    std::array<juce::Rectangle<int>, 4> contents;
    for (size_t s = 0; s < 4; ++s)
    {
        // Halfway into the gap of 16 before a section: one that starts at 224 has its line at 216.
        layout.dividers.push_back (body.y() - 8);
        layout.headers[s] = body.take (24, 8);
        contents[s] = body.take (contentHeights[s], 16);
    }

    Column display (contents[0]);
    layout.scaleLabel = display.label();
    splitInto (layout.scaleTabs, display.control(), 4);
    layout.tooltipsLabel = display.label();
    splitInto (layout.tooltipTabs, display.control (true), 4);

    Column appearance (contents[1]);
    layout.modeLabel = appearance.label();
    splitInto (layout.modeTabs, appearance.control(), 4);
    layout.themeLabel = appearance.label();
    layout.themeBox = appearance.control();
    auto importRow = appearance.control();
    // Two thirds for the import button: a row of 304 gives 200, a gap of 4 and 100 for the folder
    // button.
    layout.importButton = importRow.removeFromLeft ((importRow.getWidth() - 4) * 2 / 3);
    importRow.removeFromLeft (juce::jmin (4, importRow.getWidth()));
    layout.themesFolderButton = importRow;
    layout.adjustLabel = appearance.label();
    layout.brightness = appearance.control();
    layout.contrast = appearance.control();
    layout.resetButton = appearance.control (true);

    Column presets (contents[2]);
    layout.presetsLabel = presets.label();
    layout.presetFolderButton = presets.control();
    layout.dialogsLabel = presets.label();
    layout.resetWarningsButton = presets.control (true);

    auto about = contents[3].removeFromTop (juce::jmin (24, contents[3].getHeight()));
    layout.versionLabel = about.removeFromLeft ((about.getWidth() - 8) / 2);
    about.removeFromLeft (juce::jmin (8, about.getWidth()));
    layout.frameworkLabel = about;
    return layout;
}
} // namespace quarlow::ui::widgets
