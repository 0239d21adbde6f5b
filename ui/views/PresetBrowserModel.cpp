/*
 * Builds the preset browser's category rail and the list of results for the selected category,
 * narrowed by a tag and a search text. Results are pointers to entries held by the catalogue and
 * the user library, and an entry's address also serves to find its search record and tell where it
 * belongs. After a user scan the records are indexed again, then the rail is rebuilt, then the
 * results are refilled, as each step relies on the one before. Factory search records are made
 * when a filter first needs them.
 */
#include "PresetBrowserModel.h"

#include "processor/presets/FactoryPresetFiles.h"
#include "UserPresetFiles.h"

namespace quarlow::ui::views
{
// The prefix is matched with its case and removed, so "factory:abc" gives "abc". A source with
// neither prefix gives an empty key.
juce::String loadedPresetKeyFromSource (const juce::String& presetSource)
{
    if (presetSource.startsWith ("factory:"))
        return presetSource.fromFirstOccurrenceOf ("factory:", false, false);
    if (presetSource.startsWith ("user:"))
        return presetSource.fromFirstOccurrenceOf ("user:", false, false);
    return {};
}

PresetBrowserModel::PresetBrowserModel (const presets::Catalogue& c, FavouritesStore* store, juce::File userFolder)
    : catalogue (c),
      favourites (store),
      library (userFolder == juce::File() ? defaultUserPresetFolder() : std::move (userFolder))
{
    // The rail has to exist first: refreshResults finds the selected category by its id in the
    // rail.
    rebuildCategories();
    refreshResults();
}

// Scans the folder in one blocking call; beginUserScan and continueUserScan do the same work in
// slices.
void PresetBrowserModel::refreshPresets()
{
    library.rescan();
    showScannedPresets();
}

void PresetBrowserModel::beginUserScan()
{
    library.beginScan();
    showReadingProgress();
}

// Call repeatedly after beginUserScan until it returns true. Each unfinished slice updates the
// progress text, and the slice that finishes the scan publishes the new presets. With no scan
// running it returns true at once and rebuilds nothing.
bool PresetBrowserModel::continueUserScan (double budgetMs)
{
    if (! library.isScanning())
        return true;
    if (! library.continueScan (budgetMs))
    {
        showReadingProgress();
        return false;
    }
    showScannedPresets();
    return true;
}

void PresetBrowserModel::showReadingProgress()
{
    // Outside a scan the text is empty, which also removes the progress left by the last slice.
    const auto text = isReadingUserFolder() ? readingText (library.scanProgress()) : juce::String();
    for (auto& item : rail)
        if (item.id == userCategoryId)
            item.countText = text;
}

// True for the USER category alone: ALL keeps its ordinary header during a scan, though it lists
// user presets too.
bool PresetBrowserModel::isSelectedListBeingRead() const
{
    return isReadingUserFolder() && juce::isPositiveAndBelow (selectedCategory, static_cast<int> (rail.size()))
           && rail[static_cast<size_t> (selectedCategory)].id == userCategoryId;
}

void PresetBrowserModel::showScannedPresets()
{
    // The selection is remembered by id, not by position, and looked up again in the rebuilt rail.
    // An index outside the rail falls back to ALL.
    const auto rememberedId = juce::isPositiveAndBelow (selectedCategory, static_cast<int> (rail.size()))
                                  ? rail[static_cast<size_t> (selectedCategory)].id
                                  : allCategoryId;
    indexUserRecords();
    rebuildCategories();
    for (size_t i = 0; i < rail.size(); ++i)
        if (rail[i].id == rememberedId)
        {
            selectedCategory = static_cast<int> (i);
            break;
        }
    refreshResults();
}

// The index is not checked here. One outside the rail gives an empty result list until
// rebuildCategories brings it back into range.
void PresetBrowserModel::selectCategory (int index)
{
    selectedCategory = index;
    refreshResults();
}

void PresetBrowserModel::setSearchText (const juce::String& text)
{
    searchText = text;
    // Typing replaces a tag filter; the two are combined only by applyTagFilter.
    tagFilter = {};
    refreshResults();
}

// Sets both filters, so a result must carry the chip and also contain the tag in its searchable
// text. For "Warm" the chip compared is "WARM" and the text searched for is "warm".
void PresetBrowserModel::applyTagFilter (const juce::String& tag)
{
    tagFilter = tag.trim().toUpperCase();
    searchText = tag.toLowerCase();
    refreshResults();
}

// Stored as given; candidate() checks the range and answers null for an index outside the results.
void PresetBrowserModel::selectResult (int index) { selectedResult = index; }

const PresetBrowserModel::Entry* PresetBrowserModel::candidate() const noexcept
{
    return juce::isPositiveAndBelow (selectedResult, static_cast<int> (resultEntries.size()))
               ? resultEntries[static_cast<size_t> (selectedResult)]
               : nullptr;
}

juce::String PresetBrowserModel::resultsHeaderText() const
{
    const auto label = juce::isPositiveAndBelow (selectedCategory, static_cast<int> (rail.size()))
                           ? rail[static_cast<size_t> (selectedCategory)].label
                           : juce::String ("RESULTS");
    const juce::String separator = juce::String (" ") + juce::String::charToString (0x00b7) + " ";
    // A search typed meanwhile is answered once the list is whole.
    if (isSelectedListBeingRead())
        return label + separator + readingText (library.scanProgress());
    // With a filter the header gives both counts, such as 3 MATCHES OF 12, where 12 is the size of
    // the category before filtering.
    if (searchText.trim().isNotEmpty() || tagFilter.isNotEmpty())
        return label + separator + juce::String (resultEntries.size()) + " MATCHES OF " + juce::String (entriesBeforeFilter);
    return label + separator + juce::String (resultEntries.size());
}

bool PresetBrowserModel::isFavourite (const juce::String& presetKey) const
{
    return favourites != nullptr && favourites->isFavourite (presetKey);
}

// Returns the state after the toggle. False can therefore mean either that the preset is no longer
// a favourite or that no result was selected.
bool PresetBrowserModel::toggleFavourite()
{
    const auto* entry = candidate();
    if (entry == nullptr)
        return false;
    const bool now = ! isFavourite (entry->xml);
    if (favourites != nullptr)
        favourites->setFavourite (entry->xml, now);

    // The rail is rebuilt for its new FAVOURITES count. The results are refilled only while that
    // category is shown, because refilling moves the selection back to the first result.
    rebuildCategories();
    if (juce::isPositiveAndBelow (selectedCategory, static_cast<int> (rail.size()))
        && rail[static_cast<size_t> (selectedCategory)].id == favouritesCategoryId)
        refreshResults();
    return now;
}

// Membership is decided by address, not content: the pointer must lie inside the library's array.
// A copy of a user entry would not be recognised.
bool PresetBrowserModel::isUserEntry (const Entry* entry) const noexcept
{
    const auto& users = library.entries();
    return entry != nullptr && ! users.empty() && entry >= users.data() && entry < users.data() + users.size();
}

// Finds the factory category by address range in the same way, so the entry must be the
// catalogue's own object.
juce::String PresetBrowserModel::categoryLabelOf (const Entry* entry) const
{
    if (entry == nullptr)
        return {};
    if (isUserEntry (entry))
        return "USER";
    for (const auto& category : catalogue.categories)
        if (! category.presets.empty() && entry >= category.presets.data() && entry < category.presets.data() + category.presets.size())
            return category.name;
    return {};
}

// Factory presets come first and user presets after them; ALL and FAVOURITES both show this order.
std::vector<const PresetBrowserModel::Entry*> PresetBrowserModel::allEntries() const
{
    auto all = catalogue.getAllPresets();
    for (const auto& entry : library.entries())
        all.push_back (&entry);
    return all;
}

std::vector<const PresetBrowserModel::Entry*> PresetBrowserModel::entriesForSelectedCategory() const
{
    if (! juce::isPositiveAndBelow (selectedCategory, static_cast<int> (rail.size())))
        return {};
    const auto& id = rail[static_cast<size_t> (selectedCategory)].id;
    if (id == allCategoryId)
        return allEntries();
    if (id == userCategoryId)
    {
        std::vector<const Entry*> users;
        for (const auto& entry : library.entries())
            users.push_back (&entry);
        return users;
    }
    if (id == favouritesCategoryId)
    {
        std::vector<const Entry*> favourite;
        for (const auto* entry : allEntries())
            if (isFavourite (entry->xml))
                favourite.push_back (entry);
        return favourite;
    }
    for (const auto& category : catalogue.categories)
        if (category.id == id)
        {
            std::vector<const Entry*> presets;
            for (const auto& entry : category.presets)
                presets.push_back (&entry);
            return presets;
        }
    return {};
}

void PresetBrowserModel::rebuildCategories()
{
    int favouriteCount = 0;
    if (favourites != nullptr)
        for (const auto* entry : allEntries())
            favouriteCount += isFavourite (entry->xml) ? 1 : 0;

    const int userCount = static_cast<int> (library.entries().size());
    // Clearing the rail also drops the USER item's progress text, which is why showReadingProgress
    // runs again once the items are back.
    rail.clear();
    rail.push_back ({ allCategoryId, "ALL", catalogue.getTotalPresetCount() + userCount });
    rail.push_back ({ favouritesCategoryId, "FAVOURITES", favouriteCount });
    rail.push_back ({ userCategoryId, "USER", userCount });
    for (const auto& category : catalogue.categories)
        rail.push_back ({ category.id, category.name, static_cast<int> (category.presets.size()) });
    showReadingProgress();

    // Keeps the selection inside the new rail: a negative index becomes 0, and index 9 in a rail
    // of 8 items becomes 7. The three fixed items above mean that the rail is not empty here.
    selectedCategory = selectedCategory < 0 ? 0 : juce::jmax (0, juce::jmin (selectedCategory, static_cast<int> (rail.size()) - 1));
}

void PresetBrowserModel::refreshResults()
{
    const auto source = entriesForSelectedCategory();
    const auto query = searchText.trim().toLowerCase();
    // Counted before filtering, for the header's MATCHES OF figure.
    entriesBeforeFilter = static_cast<int> (source.size());

    resultEntries.clear();
    for (const auto* entry : source)
    {
        if (entry == nullptr)
            continue;
        // With no filter every entry passes without a record lookup, so plain browsing does not
        // load the factory presets' XML.
        if (tagFilter.isEmpty() && query.isEmpty())
        {
            resultEntries.push_back (entry);
            continue;
        }
        const auto& record = searchRecordFor (entry);
        if (tagFilter.isNotEmpty() && ! record.hasChip (tagFilter))
            continue;
        if (query.isEmpty() || record.haystack.contains (query))
            resultEntries.push_back (entry);
    }
    // Refilling drops the old selection: the first result is selected, or -1 when there is none.
    selectedResult = resultEntries.empty() ? -1 : 0;
}

// Loads every factory preset's XML on the first call that finds presets, and returns early once
// the records exist.
void PresetBrowserModel::ensureFactoryRecords()
{
    if (! factoryRecords.empty() || catalogue.getTotalPresetCount() == 0)
        return;
    const auto all = catalogue.getAllPresets();
    factoryRecords.reserve (all.size());
    for (const auto* entry : all)
    {
        const auto xml = presets::loadFactoryPresetXml (entry->xml);
        factoryRecords.push_back (makeSearchRecord (*entry, xml.get()));
    }
    // Record i belongs to preset i. The index holds pointers into factoryRecords, so that
    // container must not grow or be reordered afterwards.
    for (size_t i = 0; i < all.size(); ++i)
        recordIndex[all[i]] = &factoryRecords[i];
}

void PresetBrowserModel::indexUserRecords()
{
    // The whole index goes, since a scan may leave old user addresses in it. Factory records
    // already made are put back without loading their XML again; if there are none yet,
    // ensureFactoryRecords adds them later. This relies on getAllPresets returning the same order
    // each time.
    recordIndex.clear();
    const auto all = catalogue.getAllPresets();
    for (size_t i = 0; i < factoryRecords.size() && i < all.size(); ++i)
        recordIndex[all[i]] = &factoryRecords[i];
    const auto& users = library.entries();
    for (size_t i = 0; i < users.size(); ++i)
        recordIndex[&users[i]] = &library.recordAt (i);
}

const PresetSearchRecord& PresetBrowserModel::searchRecordFor (const Entry* entry)
{
    ensureFactoryRecords();
    if (const auto found = recordIndex.find (entry); found != recordIndex.end())
        return *found->second;
    // Static because the caller receives a reference, which has to stay valid after the return.
    static const PresetSearchRecord none;
    return none;
}
} // namespace quarlow::ui::views
