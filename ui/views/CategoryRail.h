#pragma once

#include "BrowseCategory.h"
#include "BrowserRowList.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace quarlow::ui::views
{
// The browser's left column: BROWSE and one 48-pixel row per category with its count.
class CategoryRail : public BrowserRowList
{
public:
    static constexpr int rowHeight = 48;

    CategoryRail();
    ~CategoryRail() override;

    std::function<void (int)> onSelect;

    void setItems (std::vector<BrowseCategory> newItems, int selectedRow);
    const std::vector<BrowseCategory>& getItems() const noexcept { return items; }
    int getSelectedRow() const noexcept { return selected; }

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;

    // The width of a row's count, right of its label, in a text band of the given width.
    static int countColumnWidth (const BrowseCategory& item, int bandWidth);

private:
    int rowCount() const override { return static_cast<int> (items.size()); }

    std::vector<BrowseCategory> items;
    int selected = 0;
};
} // namespace quarlow::ui::views
