#include "BrowseViewImpl.h"

#include "PresetLoadFailure.h"
#include "PresetXmlSource.h"
#include "processor/QuarlowAudioProcessor.h"
#include "SettingsFavourites.h"
#include "tessik/widgets/Toast.h"
#include "ui/themes/ThemeTokens.h"
#include "UserScanProgress.h"

namespace quarlow::ui::views
{
BrowseView::BrowseView (QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue)
    : BrowseView (processor, catalogue, Options {})
{
}

BrowseView::BrowseView (QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue, Options options)
{
    setTitle ("Preset browser");
    setWantsKeyboardFocus (true);
    impl = std::make_unique<Impl> (*this, processor, catalogue, std::move (options));
    addAndMakeVisible (*impl);
}

BrowseView::~BrowseView() = default;

void BrowseView::refreshPresets() { impl->refreshPresets(); }

void BrowseView::refreshLoadedPreset() { impl->showLoadedPreset(); }

juce::Component& BrowseView::getOpeningFocus() { return impl->getSearchField(); }

void BrowseView::paint (juce::Graphics& g) { g.fillAll (token (Token::bgGround)); }

void BrowseView::resized() { impl->setBounds (getLocalBounds()); }

void BrowseView::visibilityChanged()
{
    // Closed, the browser previews nothing: the pages behind it show the sound and take edits,
    // and both must be the user's own, not a lent sound that goes away a moment later.
    if (! isVisible())
        impl->getDetail().stopPreview();
    impl->keepSearchField (isVisible());
}

// Added hidden (as the editor adds its overlays) counts as hidden.
void BrowseView::parentHierarchyChanged() { impl->keepSearchField (isVisible()); }

bool BrowseView::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::escapeKey)
    {
        if (! onCloseRequested)
            return false;
        onCloseRequested();
        return true;
    }
    if (key == juce::KeyPress::upKey || key == juce::KeyPress::downKey)
    {
        impl->moveSelection (key == juce::KeyPress::upKey ? -1 : 1);
        return true;
    }
    if (key == juce::KeyPress::returnKey)
    {
        if (impl->getModel().getSelectedResult() >= 0)
            impl->loadPresetAt (impl->getModel().getSelectedResult());
        return true;
    }
    return false;
}

//==============================================================================
BrowseView::Impl::Impl (BrowseView& o, QuarlowAudioProcessor& p, const presets::Catalogue& c, Options options)
    : owner (o),
      processor (p),
      catalogue (c),
      detail (p, std::move (options.clock)),
      favourites (options.favourites != nullptr ? std::move (options.favourites)
                                                : std::make_shared<SettingsFavourites> (openSettingsFile ("Quarlow", "settings"))),
      model (c, favourites.get(), std::move (options.userFolder)),
      userScan ([this] (double budgetMs)
                {
                    keyBeforeSlice = keyToStandOnAfterRescan();
                    if (model.continueUserScan (budgetMs))
                        return true;
                    showReadingProgress();
                    return false;
                },
                [this] { showRescannedPresets (keyBeforeSlice); },
                options.frames != nullptr ? *options.frames : tessik::widgets::FrameClock::shared())
{
    addAndMakeVisible (rail);
    addAndMakeVisible (results);
    addAndMakeVisible (detail);
    keepSearchField (true);
    results.addAndMakeVisible (searchIcon);

    rail.onSelect = [this] (int index) {
        model.selectCategory (index);
        showModel();
    };
    results.onSelect = [this] (int index) {
        model.selectResult (index);
        updateCandidate();
    };
    results.onActivate = [this] (int index) { loadPresetAt (index); };
    results.isFavourite = [this] (const juce::String& key) { return model.isFavourite (key); };
    detail.onClose = [this] {
        if (owner.onCloseRequested)
            owner.onCloseRequested();
    };
    detail.onLoad = [this] {
        if (model.getSelectedResult() >= 0)
            loadPresetAt (model.getSelectedResult());
    };
    detail.onFavourite = [this] {
        if (model.candidate() == nullptr)
            return;
        detail.setFavourite (model.toggleFavourite());
        rail.setItems (model.categories(), model.getSelectedCategory());
        results.repaint();
        if (model.categories()[static_cast<size_t> (model.getSelectedCategory())].id == favouritesCategoryId)
            showModel();
    };
    detail.getPreview().onFailed = [this] (const juce::String& message) { tellLoadFailure (message); };
    detail.onTagClicked = [this] (const juce::String& tag) {
        model.applyTagFilter (tag);
        if (search != nullptr)
            search->setText (model.getSearchText(), juce::dontSendNotification);
        showModel();
    };

    showModel();
}

SearchEditor& BrowseView::Impl::getSearchField()
{
    keepSearchField (true);
    return *search;
}

void BrowseView::Impl::keepSearchField (bool keep)
{
    if (! keep)
    {
        // The field announces a change through the message loop: text typed just before the
        // browser closes would otherwise go with the field.
        if (search != nullptr && search->getText() != model.getSearchText())
        {
            model.setSearchText (search->getText());
            showModel();
        }
        search.reset();
        searchIcon.setFocused (false);
        return;
    }
    if (search != nullptr)
        return;
    search = std::make_unique<SearchEditor>();
    search->setText (model.getSearchText(), juce::dontSendNotification);
    search->onTextChange = [this] {
        model.setSearchText (search->getText());
        showModel();
    };
    search->onReturnKey = [this] {
        if (model.getSelectedResult() >= 0)
            loadPresetAt (model.getSelectedResult());
    };
    search->onFocusChange = [this] (bool focused) { searchIcon.setFocused (focused); };
    // The field sits in the results column's top band, inside the list, which takes the
    // keyboard itself when a row is clicked.
    results.addAndMakeVisible (*search);
    placeSearchField();
}

void BrowseView::Impl::placeSearchField()
{
    // Laid out in the browser's terms, placed in the list's.
    const auto origin = getLocalBounds().getPosition() - results.getPosition();
    const juce::Rectangle<int> field (origin.x + 360, origin.y + 24, 512, 48);
    if (search != nullptr)
    {
        search->setBounds (field);
        search->toFront (false);
    }
    searchIcon.setBounds (field.getX() + 8, field.getY() + (field.getHeight() - 24) / 2, 24, 24);
    searchIcon.toFront (false);
}

BrowseView::Impl::~Impl()
{
    search.reset();
    // The preview gives the user's sound back now, while the entries it points at still exist.
    detail.setEntry (nullptr, {}, false, false);
}

void BrowseView::Impl::refreshPresets()
{
    // A large folder keeps the list it had (at first none of the user's) until the scan is done.
    model.beginUserScan();
    if (userScan.run())
        showRescannedPresets (loadedPresetKey());
    else
        showReadingProgress();
}

void BrowseView::Impl::showReadingProgress()
{
    const int percent = model.isReadingUserFolder() ? model.userScanProgress().percent() : -1;
    if (percent == readingShown)
        return;
    readingShown = percent;
    rail.setItems (model.categories(), model.getSelectedCategory());
    results.setHeaderText (model.resultsHeaderText());
    showReadingMessage();
}

void BrowseView::Impl::showReadingMessage()
{
    results.setReadingMessage (model.isSelectedListBeingRead() ? readingMessage (model.userScanProgress()) : juce::String());
}

juce::String BrowseView::Impl::keyToStandOnAfterRescan() const
{
    // The first result is where a refresh leaves the selection, not a choice of the user's.
    if (const auto* entry = model.candidate(); entry != nullptr && model.getSelectedResult() > 0)
        return entry->xml;
    return loadedPresetKey();
}

void BrowseView::Impl::showRescannedPresets (const juce::String& keyToStandOn)
{
    showModel();
    // Opened (or rescanned after a save), the browser stands on the sound that is loaded when the
    // results hold it, scrolled into view, rather than on the first result.
    if (keyToStandOn.isNotEmpty())
        if (const int index = indexOfResult (keyToStandOn); index > 0)
            results.select (index);
}

juce::String BrowseView::Impl::loadedPresetKey() const { return loadedPresetKeyFromSource (processor.getPresetSource()); }

void BrowseView::Impl::showModel()
{
    rail.setItems (model.categories(), model.getSelectedCategory());
    results.setEntries (model.results(), model.getSelectedResult());
    results.setHeaderText (model.resultsHeaderText());
    showReadingMessage();
    results.setLoadedKey (loadedPresetKey());
    updateCandidate();
}

void BrowseView::Impl::showLoadedPreset()
{
    results.setLoadedKey (loadedPresetKey());
    updateCandidate();
}

void BrowseView::Impl::updateCandidate()
{
    const auto* entry = model.candidate();
    const auto loadedKey = loadedPresetKey();
    detail.setEntry (entry, model.categoryLabelOf (entry), entry != nullptr && model.isFavourite (entry->xml),
                     entry != nullptr && loadedKey.isNotEmpty() && entry->xml == loadedKey);
}

void BrowseView::Impl::moveSelection (int delta)
{
    const int count = static_cast<int> (model.results().size());
    if (count > 0)
        results.select (juce::jlimit (0, count - 1, model.getSelectedResult() + delta));
}

bool BrowseView::Impl::isLoadable (int index) const
{
    const auto& list = model.results();
    if (! juce::isPositiveAndBelow (index, static_cast<int> (list.size())))
        return false;
    const auto* entry = list[static_cast<size_t> (index)];
    return entry != nullptr && entry->available && entry->xml != loadedPresetKey();
}

int BrowseView::Impl::indexOfResult (const juce::String& key) const
{
    const auto& list = model.results();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i] != nullptr && list[i]->xml == key)
            return static_cast<int> (i);
    return -1;
}

void BrowseView::Impl::loadPresetAt (int index)
{
    // A double-click or Return on an entry listed as unavailable: its reason stands in the detail.
    if (const auto* entry = juce::isPositiveAndBelow (index, static_cast<int> (model.results().size())) ? model.results()[static_cast<size_t> (index)] : nullptr;
        entry != nullptr && ! entry->available)
    {
        tellLoadFailure (unavailablePresetMessage);
        return;
    }
    if (! isLoadable (index))
        return;
    if (owner.confirmReplace)
    {
        // "Save As" in the question saves the sound first, and the rescan after a save moves the
        // rows: the load goes on with the preset chosen, wherever it sits then.
        const auto key = model.results()[static_cast<size_t> (index)]->xml;
        juce::WeakReference<Impl> self (this);
        owner.confirmReplace ([self, key] {
            if (auto* impl = self.get())
                impl->applyPresetAt (impl->indexOfResult (key));
        });
        return;
    }
    applyPresetAt (index);
}

void BrowseView::Impl::applyPresetAt (int index)
{
    if (! isLoadable (index))
        return;
    const auto* entry = model.results()[static_cast<size_t> (index)];
    const auto key = entry->xml;
    detail.stopPreview();

    const auto xml = loadPresetXmlForKey (key);
    // Only a sound the processor took is marked loaded; anything else would leave the old sound marked as this one.
    if (xml == nullptr || ! processor.applyPresetXml (*xml, processor.patternLock.load()))
    {
        tellLoadFailure (presetLoadFailureMessage (xml.get()));
        updateCandidate();
        return;
    }

    results.setLoadedKey (key);
    if (owner.onPresetLoaded)
        owner.onPresetLoaded (key);
    if (owner.onCloseRequested)
        owner.onCloseRequested();
}

void BrowseView::Impl::tellLoadFailure (const juce::String& message)
{
    tessik::widgets::Toast::show (owner, message, tessik::widgets::Toast::Tone::warning, 1600);
}

void BrowseView::Impl::paint (juce::Graphics& g) { g.fillAll (token (Token::bgGround)); }

void BrowseView::Impl::resized()
{
    const auto b = getLocalBounds();
    const int x = b.getX(), y = b.getY(), h = b.getHeight();
    rail.setBounds (x, y, 328, h);
    results.setBounds (x + 336, y, 560, h);
    placeSearchField();
    detail.setBounds (x + 904, y, 432, h);
}
} // namespace quarlow::ui::views
