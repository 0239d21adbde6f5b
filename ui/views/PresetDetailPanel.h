#pragma once

#include "PresetDetail.h"
#include "PresetDetailLayout.h"
#include "PresetPreviewController.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/EmptyState.h"
#include "tessik/widgets/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class QuarlowAudioProcessor;

namespace quarlow::ui::views
{
// The star button of the detail panel.
class FavouriteButton : public tessik::widgets::IconButton
{
public:
    FavouriteButton();
    void setOn (bool shouldBeOn);
    bool isOn() const noexcept { return on; }

private:
    bool on = false;
};

// The play and pause button of the audition strip.
class PreviewPlayButton : public tessik::widgets::IconButton
{
public:
    PreviewPlayButton();
    // 0 no preview, 1 ready, 2 playing: enabled and tooltip follow.
    void setState (int newState);
    int getState() const noexcept { return state; }

private:
    int state = 0;
};

// The browser's right column: the candidate's name, tags, audition strip, description, actions,
// signal flow, routes, macros and metadata, with close, load, favourite and preview buttons.
class PresetDetailPanel : public juce::Component
{
public:
    explicit PresetDetailPanel (QuarlowAudioProcessor& processor, PresetPreviewController::Clock clock = {});
    ~PresetDetailPanel() override;

    std::function<void()> onClose;
    std::function<void()> onLoad;
    std::function<void()> onFavourite;
    std::function<void (const juce::String& tag)> onTagClicked;

    void setEntry (const presets::PresetEntry* entry, const juce::String& categoryLabel, bool favourite, bool loaded);
    void setFavourite (bool favourite);
    // Before a load commits: the preview gives the user's sound back first.
    void stopPreview();

    const presets::PresetEntry* getEntry() const noexcept { return entry; }
    const PresetDetail& getDetail() const noexcept { return detail; }
    const std::vector<PlacedChip>& getChipHits() const noexcept { return chipHits; }
    PresetPreviewController& getPreview() noexcept { return preview; }
    tessik::widgets::CommandButton& getLoadButton() noexcept { return loadButton; }
    FavouriteButton& getFavouriteButton() noexcept { return favouriteButton; }
    PreviewPlayButton& getPreviewButton() noexcept { return previewButton; }
    tessik::widgets::IconButton& getCloseButton() noexcept { return closeButton; }
    // Where the MODULATION block drew its rows and bars at the last paint (for checks of overlap).
    const std::vector<std::pair<juce::Rectangle<int>, juce::Rectangle<int>>>& getRouteRowsAndBars() const noexcept { return routeRowsAndBars; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;

private:
    juce::Rectangle<int> inner() const { return getLocalBounds().reduced (24); }
    int headerHeight() const { return detailHeaderHeight (chipRows); }
    void paintHeader (juce::Graphics& g, juce::Rectangle<int> block);
    void paintAuditionStrip (juce::Graphics& g, juce::Rectangle<int> block);
    void paintFlow (juce::Graphics& g, juce::Rectangle<int> area);
    void paintRoutes (juce::Graphics& g, juce::Rectangle<int> area);
    void paintMacros (juce::Graphics& g, juce::Rectangle<int> area);

    QuarlowAudioProcessor& processor;
    const presets::PresetEntry* entry = nullptr;
    juce::String categoryLabel;
    bool favourite = false;
    bool loaded = false;
    PresetDetail detail;
    int chipRows = 0;
    PresetPreviewController preview;
    tessik::widgets::CommandButton loadButton { "LOAD SELECTED", 1 };
    tessik::widgets::IconButton closeButton;
    FavouriteButton favouriteButton;
    PreviewPlayButton previewButton;
    tessik::widgets::EmptyState emptyState;
    std::vector<PlacedChip> chipHits;
    std::vector<std::pair<juce::Rectangle<int>, juce::Rectangle<int>>> routeRowsAndBars;
};
} // namespace quarlow::ui::views
