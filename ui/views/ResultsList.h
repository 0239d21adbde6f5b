#pragma once

#include "BrowserRowList.h"
#include "processor/presets/PresetEntry.h"
#include "tessik/widgets/EmptyState.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <vector>

namespace quarlow::ui::views
{
// The browser's middle column: a header line and one 76-pixel row per result.
class ResultsList : public BrowserRowList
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
    // While the rows are still being read the empty list says so, with the message given, rather
    // than that nothing matches; an empty message goes back to that.
    void setReadingMessage (const juce::String& message);

    int getSelectedRow() const noexcept { return selected; }
    const juce::String& getLoadedKey() const noexcept { return loadedKey; }
    const juce::String& getHeaderText() const noexcept { return headerText; }
    const tessik::widgets::EmptyState& getEmptyState() const noexcept { return emptyState; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

private:
    int rowCount() const override { return static_cast<int> (entries.size()); }
    void paintRow (juce::Graphics& g, int index, juce::Rectangle<int> row);
    void showNoMatch();

    std::vector<const presets::PresetEntry*> entries;
    int selected = -1;
    juce::String loadedKey;
    juce::String headerText { "RESULTS" };
    juce::String readingMessage;
    tessik::widgets::EmptyState emptyState;
};
} // namespace quarlow::ui::views
