#pragma once

#include "FavouritesStore.h"
#include "PresetPreviewController.h"
#include "processor/presets/PresetCatalogue.h"
#include "tessik/widgets/FrameClock.h"

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::views
{
class PresetBrowserModel;

// The preset browser overlay (1336 by 776): category rail, search and results, and the detail
// panel of the candidate with its preview and load. The editor sets the three hooks; each may be
// unset.
class BrowseView : public juce::Component
{
public:
    struct Options
    {
        std::shared_ptr<FavouritesStore> favourites; // default: the shared settings file
        juce::File userFolder;                       // default: the editor's user preset folder
        PresetPreviewController::Clock clock;        // default: the high-resolution counter
        tessik::widgets::FrameClock* frames = nullptr; // the user folder's scan slices; default: the shared clock
    };

    BrowseView (QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue);
    BrowseView (QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue, Options options);
    ~BrowseView() override;

    std::function<void()> onCloseRequested;
    std::function<void (const juce::String& presetKey)> onPresetLoaded;
    std::function<void (std::function<void()> proceed)> confirmReplace;

    // Rescans the user folder keeping the category, and starts the results at the loaded preset
    // when they hold it, else at the first one. A folder too large for one slice keeps the list
    // it had until the scan, on the following frames, has finished; the results then stand on
    // the one the user moved to meanwhile, else on the loaded preset. While the first scan runs
    // there is no list yet: USER and its results say how far the scan has come.
    void refreshPresets();
    // The loaded preset changed outside the browser (the header, a file, the host): the CURRENT
    // marks and the load button follow.
    void refreshLoadedPreset();
    // Where the keyboard goes when the browser opens: its search field, so that typing searches
    // at once; Up, Down and Return typed there still move through the results and load.
    juce::Component& getOpeningFocus();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void parentHierarchyChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;

    class Impl;
    Impl& getImpl() noexcept { return *impl; }

private:
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseView)
};
} // namespace quarlow::ui::views
