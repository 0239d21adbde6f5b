#pragma once

#include "BrowseView.h"
#include "BrowserSearchField.h"
#include "CategoryRail.h"
#include "PresetBrowserModel.h"
#include "PresetDetailPanel.h"
#include "ResultsList.h"
#include "SlicedWork.h"

namespace quarlow::ui::views
{
// The browser's body: the model and the three columns, wired together.
class BrowseView::Impl : public juce::Component
{
public:
    Impl (BrowseView& owner, QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue, Options options);
    ~Impl() override;

    void refreshPresets();
    void showLoadedPreset();
    juce::String loadedPresetKey() const;
    void loadPresetAt (int index);
    void applyPresetAt (int index);
    void moveSelection (int delta);

    PresetBrowserModel& getModel() noexcept { return model; }
    CategoryRail& getRail() noexcept { return rail; }
    // Made when missing.
    SearchEditor& getSearchField();
    // The search field exists only while the browser is shown: the framework's text editor has
    // the desktop poll the pointer ten times a second for as long as it exists. Its text lives
    // in the model.
    void keepSearchField (bool keep);
    SearchIcon& getSearchIcon() noexcept { return searchIcon; }
    ResultsList& getResults() noexcept { return results; }
    PresetDetailPanel& getDetail() noexcept { return detail; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // The result to select once the list is rebuilt: the one the user moved to, else the loaded one.
    juce::String keyToStandOnAfterRescan() const;
    void showRescannedPresets (const juce::String& keyToStandOn);
    // The texts that follow the first scan, once per per cent it reaches.
    void showReadingProgress();
    void showReadingMessage();
    void showModel();
    void updateCandidate();
    bool isLoadable (int index) const;
    int indexOfResult (const juce::String& key) const; // -1 when no result has the key
    // No load ends without a word: a toast on the browser says why.
    void tellLoadFailure (const juce::String& message);
    void placeSearchField();

    BrowseView& owner;
    QuarlowAudioProcessor& processor;
    const presets::Catalogue& catalogue;
    CategoryRail rail;
    std::unique_ptr<SearchEditor> search;
    SearchIcon searchIcon;
    ResultsList results;
    PresetDetailPanel detail;
    std::shared_ptr<FavouritesStore> favourites;
    PresetBrowserModel model;
    // The user folder's rescan, in slices so that a large folder never holds the window. Before
    // each slice, the result the user stands on: the last slice replaces the entries it points at.
    juce::String keyBeforeSlice;
    SlicedWork userScan;
    int readingShown = -1; // the per cent the reading texts last showed; -1 when none showed

    JUCE_DECLARE_WEAK_REFERENCEABLE (Impl)
};
} // namespace quarlow::ui::views
