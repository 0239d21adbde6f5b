#pragma once

#include "BrowseView.h"
#include "BrowserSearchField.h"
#include "CategoryRail.h"
#include "PresetBrowserModel.h"
#include "PresetDetailPanel.h"
#include "ResultsList.h"

namespace quarlow::ui::views
{
// The browser's body: the model and the three columns, wired together.
class BrowseView::Impl : public juce::Component
{
public:
    Impl (BrowseView& owner, QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue, Options options);
    ~Impl() override;

    void refreshPresets();
    juce::String loadedPresetKey() const;
    void loadPresetAt (int index);
    void applyPresetAt (int index);
    void moveSelection (int delta);

    PresetBrowserModel& getModel() noexcept { return model; }
    CategoryRail& getRail() noexcept { return rail; }
    SearchEditor& getSearchField() noexcept { return search; }
    SearchIcon& getSearchIcon() noexcept { return searchIcon; }
    ResultsList& getResults() noexcept { return results; }
    PresetDetailPanel& getDetail() noexcept { return detail; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void showModel();
    void updateCandidate();
    bool isLoadable (int index) const;

    BrowseView& owner;
    QuarlowAudioProcessor& processor;
    const presets::Catalogue& catalogue;
    CategoryRail rail;
    SearchEditor search;
    SearchIcon searchIcon;
    ResultsList results;
    PresetDetailPanel detail;
    std::shared_ptr<FavouritesStore> favourites;
    PresetBrowserModel model;

    JUCE_DECLARE_WEAK_REFERENCEABLE (Impl)
};
} // namespace quarlow::ui::views
