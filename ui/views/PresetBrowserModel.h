#pragma once

#include "BrowseCategory.h"
#include "FavouritesStore.h"
#include "processor/presets/PresetCatalogue.h"
#include "UserPresetLibrary.h"

#include <unordered_map>
#include <vector>

namespace quarlow::ui::views
{
// The key of the loaded preset from the processor's preset source: the text after "factory:" or
// "user:", else empty.
juce::String loadedPresetKeyFromSource (const juce::String& presetSource);

// The preset browser without a window: the category rail's items, the user's files, favourites,
// the search text and tag filter, the filtered results, the selection and its candidate.
// Message thread only. The constructor reads no user file; the first refreshPresets scans.
class PresetBrowserModel
{
public:
    using Entry = presets::PresetEntry;

    // favourites may be null: nothing is then a favourite and toggling only flips the shown state.
    PresetBrowserModel (const presets::Catalogue& catalogue, FavouritesStore* favourites,
                        juce::File userFolder = {});

    // Rescans the user folder, rebuilds the rail keeping the selected category by id, and starts
    // the results again at the first one.
    void refreshPresets();
    // The same rescan in slices (see UserPresetLibrary): the model keeps the list it has until
    // continueUserScan returns true, and has then rebuilt as refreshPresets does.
    void beginUserScan();
    bool continueUserScan (double budgetMs);
    // A user folder scan has finished since construction.
    bool hasScannedUserFolder() const noexcept { return library.hasScanned(); }
    // The first scan of the user folder runs: the user list is not known yet. The USER rail item
    // then counts how far the scan has come instead of its presets, and so does the results
    // header while USER is selected.
    bool isReadingUserFolder() const noexcept { return library.isScanning() && ! library.hasScanned(); }
    UserScanProgress userScanProgress() const noexcept { return library.scanProgress(); }
    // USER is selected while its list is read: the results are empty for now, not without match.
    bool isSelectedListBeingRead() const;

    const std::vector<BrowseCategory>& categories() const noexcept { return rail; }
    int getSelectedCategory() const noexcept { return selectedCategory; }
    void selectCategory (int index);

    const juce::String& getSearchText() const noexcept { return searchText; }
    const juce::String& getTagFilter() const noexcept { return tagFilter; }
    // Typing: the tag filter is dropped.
    void setSearchText (const juce::String& text);
    // A chip clicked: filter on the tag, and the search text becomes the tag in lower case.
    void applyTagFilter (const juce::String& tag);

    const std::vector<const Entry*>& results() const noexcept { return resultEntries; }
    int getSelectedResult() const noexcept { return selectedResult; }
    void selectResult (int index);
    const Entry* candidate() const noexcept;

    juce::String resultsHeaderText() const;

    bool isFavourite (const juce::String& presetKey) const;
    // Flips the candidate's favourite; returns the new state (false without a candidate).
    bool toggleFavourite();

    // "USER" for a user entry, the name of its catalogue category, else empty.
    juce::String categoryLabelOf (const Entry* entry) const;
    bool isUserEntry (const Entry* entry) const noexcept;

    std::vector<const Entry*> allEntries() const;
    std::vector<const Entry*> entriesForSelectedCategory() const;

    const std::vector<Entry>& userPresets() const noexcept { return library.entries(); }
    int unavailableUserFileCount() const noexcept { return library.unavailableFileCount(); }
    const UserPresetLibrary& userLibrary() const noexcept { return library; }

    // The search record of an entry of this model (factory ones derived on first need).
    const PresetSearchRecord& searchRecordFor (const Entry* entry);

private:
    void showScannedPresets();
    void showReadingProgress();
    void rebuildCategories();
    void refreshResults();
    void ensureFactoryRecords();
    void indexUserRecords();

    const presets::Catalogue& catalogue;
    FavouritesStore* favourites;
    UserPresetLibrary library;

    std::vector<BrowseCategory> rail;
    int selectedCategory = 0;
    juce::String searchText;
    juce::String tagFilter;
    std::vector<const Entry*> resultEntries;
    int selectedResult = -1;
    int entriesBeforeFilter = 0;

    std::vector<PresetSearchRecord> factoryRecords;
    std::unordered_map<const Entry*, const PresetSearchRecord*> recordIndex;
};
} // namespace quarlow::ui::views
