#pragma once

#include "processor/PresetEntry.h"
#include "tessik/widgets/EmptyState.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace quarlow::ui::views
{
// The browser's middle column: a header line and one 76-pixel row per result.
class ResultsList : public juce::Component
{
public:
    static constexpr int rowHeight = 76;

    ResultsList();
    ~ResultsList() override;

    std::function<void (int)> onSelect;
    std::function<void (int)> onActivate;
    std::function<bool (const juce::String& presetKey)> isFavourite;

    // Replaces the rows; the selection goes to the given row (-1 none) without onSelect, scrolled to the top.
    void setEntries (std::vector<const presets::PresetEntry*> list, int selectedRow);
    // Selects a valid row, scrolls it into view and calls onSelect.
    void select (int row);
    void setLoadedKey (const juce::String& key);
    void setHeaderText (const juce::String& text);

    int getSelectedRow() const noexcept { return selected; }
    int getScrollOffset() const noexcept { return scroll; }
    const juce::String& getHeaderText() const noexcept { return headerText; }
    const tessik::widgets::EmptyState& getEmptyState() const noexcept { return emptyState; }
    int rowAtPoint (juce::Point<int> p) const;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    juce::MouseCursor getMouseCursor() override;

private:
    juce::Rectangle<int> listArea() const { return { 24, 88, getWidth() - 48, viewport() }; }
    int viewport() const { return juce::jmax (0, getHeight() - 112); }
    void paintRow (juce::Graphics& g, int index, juce::Rectangle<int> row);

    std::vector<const presets::PresetEntry*> entries;
    int selected = -1;
    juce::String loadedKey;
    int scroll = 0;
    int hovered = -1;
    juce::String headerText { "RESULTS" };
    tessik::widgets::EmptyState emptyState;
};
} // namespace quarlow::ui::views
