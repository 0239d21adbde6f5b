#pragma once

#include "BrowseCategory.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace quarlow::ui::views
{
// The browser's left column: BROWSE and one 48-pixel row per category with its count.
class CategoryRail : public juce::Component
{
public:
    static constexpr int rowHeight = 48;

    CategoryRail();
    ~CategoryRail() override;

    std::function<void (int)> onSelect;

    void setItems (std::vector<BrowseCategory> newItems, int selectedRow);
    const std::vector<BrowseCategory>& getItems() const noexcept { return items; }
    int getSelectedRow() const noexcept { return selected; }
    int getScrollOffset() const noexcept { return scroll; }
    int rowAtPoint (juce::Point<int> p) const;

    void paint (juce::Graphics& g) override;
    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    juce::MouseCursor getMouseCursor() override;

private:
    juce::Rectangle<int> listArea() const;
    int viewport() const { return juce::jmax (0, getHeight() - 112); }

    std::vector<BrowseCategory> items;
    int selected = 0;
    int hovered = -1;
    int scroll = 0;
};
} // namespace quarlow::ui::views
