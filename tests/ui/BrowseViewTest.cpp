// The preset browser on screen: layout, painted header and chips, load paths and the preview.
#include "ComponentSearch.h"
#include "MouseSimulation.h"
#include "PresetBrowserTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/StateBytes.h"
#include "TempHome.h"
#include "tessik/widgets/Toast.h"
#include "ui/Editor.h"
#include "ui/settings/SettingsFile.h"
#include "ui/TypeScale.h"
#include "ui/views/BrowseViewImpl.h"
#include "tessik/widgets/FrameClock.h"
#include "ui/views/UserPresetFiles.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

using namespace quarlow::ui::views;
using quarlow::test::TemporaryFolder;

namespace
{
// Built on the first call and then shared by the tests of this program. It is const and lives
// until the program ends, so pointers to its entries stay good from one test to the next.
const quarlow::presets::Catalogue& factoryCatalogue()
{
    static const quarlow::presets::Catalogue catalogue;
    return catalogue;
}

// Gives each test a browser on its own processor, an empty user folder, favourites held in memory
// and a clock the test moves by hand. The view is the last member, so it is destroyed first, while
// the processor, folder and favourites it uses still exist.
class BrowserFixture : public ::testing::Test
{
protected:
    void SetUp() override { build(); }

    // Kept apart from SetUp so that a test can fill the folder or set its own frame clock and
    // build again. The new view is made before the assignment destroys the old one, so for a
    // moment both exist on the same processor.
    void build()
    {
        BrowseView::Options options;
        options.favourites = favourites;
        options.userFolder = folder.get();
        // Reads the member at each call, so adding to nowMs moves the preview's time on without
        // any waiting.
        options.clock = [this] { return nowMs; };
        options.frames = frames;
        view = std::make_unique<BrowseView> (processor, factoryCatalogue(), options);
        // The layout numbers in the tests rest on this size: columns of 328, 560 and 432 with two
        // gaps of 8 make 1336.
        view->setBounds (0, 0, 1336, 776);
        view->refreshPresets();
    }

    BrowseView::Impl& impl() { return view->getImpl(); }
    PresetBrowserModel& model() { return impl().getModel(); }
    PresetDetailPanel& detail() { return impl().getDetail(); }

    // Looks only through the results now shown, so a preset hidden by the category or the search
    // gives -1. The key is the file name for a factory preset and the full path for a user preset.
    int indexOfKey (const juce::String& key)
    {
        const auto& results = model().results();
        for (size_t i = 0; i < results.size(); ++i)
            if (results[i]->xml == key)
                return static_cast<int> (i);
        return -1;
    }

    // The index found here is also the row in the rail, which is why tests hand it straight to the
    // rail's onSelect.
    int categoryIndex (const juce::String& id)
    {
        for (size_t i = 0; i < model().categories().size(); ++i)
            if (model().categories()[i].id == id)
                return static_cast<int> (i);
        return -1;
    }

    // Goes through the result list, so that the detail panel follows as it does for the user. The
    // ASSERT leaves only this helper: after a failure the calling test goes on with the old
    // selection.
    void selectKey (const juce::String& key)
    {
        const int index = indexOfKey (key);
        ASSERT_GE (index, 0) << key;
        impl().getResults().select (index);
    }

    // Writes to the state tree with the undo manager, in a transaction of its own, so that a
    // single undo() takes back this edit and nothing else. The parameter follows the tree, and the
    // preset counts as edited.
    void editUndoably (const juce::String& id, float value)
    {
        processor.undoManager.beginNewTransaction ("edit " + id);
        processor.apvts.state.getChildWithProperty ("id", id).setProperty ("value", value, &processor.undoManager);
    }

    TemporaryFolder folder;
    // Shared with the view, so a test can look into the stored values without a settings file on
    // disk.
    std::shared_ptr<quarlow::test::MemoryFavourites> favourites = std::make_shared<quarlow::test::MemoryFavourites>();
    QuarlowAudioProcessor processor;
    double nowMs = 1000.0;
    tessik::widgets::FrameClock* frames = nullptr; // the shared clock unless a test gives its own
    std::unique_ptr<BrowseView> view;
};
} // namespace

TEST_F (BrowserFixture, ColumnsSitWhereTheOverlayPutsThemAndTheHeaderShowsBelowTheField)
{
    EXPECT_EQ (impl().getRail().getBounds(), juce::Rectangle<int> (0, 0, 328, 776));
    EXPECT_EQ (impl().getResults().getBounds(), juce::Rectangle<int> (336, 0, 560, 776));
    // The field and its icon sit in the list's top band (they are its children), placed in the browser's terms.
    const auto inBrowser = [this] (juce::Component& c) { return impl().getLocalArea (c.getParentComponent(), c.getBounds()); };
    EXPECT_EQ (inBrowser (impl().getSearchField()), juce::Rectangle<int> (360, 24, 512, 48));
    EXPECT_EQ (inBrowser (impl().getSearchIcon()), juce::Rectangle<int> (368, 36, 24, 24));
    EXPECT_EQ (impl().getSearchField().getParentComponent(), &impl().getResults());
    EXPECT_EQ (detail().getBounds(), juce::Rectangle<int> (904, 0, 432, 776));

    // The header text lands in the band between the field's bottom and the first row.
    auto& list = impl().getResults();
    // The header is found by difference: the list is painted with and without its text, and the
    // pixels that change are the text.
    const auto withHeader = quarlow::test::paintComponent (list);
    list.setHeaderText ({});
    const auto without = quarlow::test::paintComponent (list);
    bool differsInBand = false, differsElsewhere = false;
    // The band is y = 72 to 87, from the field's bottom edge at 24 + 48 = 72 down to the first row
    // at 88. A changed pixel sets one of the two flags, depending on whether it lies in that band.
    for (int y = 0; y < list.getHeight(); ++y)
        for (int x = 0; x < list.getWidth(); ++x)
            if (withHeader.getPixelAt (x, y) != without.getPixelAt (x, y))
                (y >= 72 && y < 88 ? differsInBand : differsElsewhere) = true;
    EXPECT_TRUE (differsInBand);
    EXPECT_FALSE (differsElsewhere);
    EXPECT_GE (72, impl().getSearchField().getBottom()); // in the list's terms
}

TEST_F (BrowserFixture, EveryFactoryTagGetsOneClickableChip)
{
    for (const auto* entry : factoryCatalogue().getAllPresets())
    {
        // Sets the panel's entry directly, so presets are covered whatever the list shows or
        // filters.
        detail().setEntry (entry, {}, false, false);
        // The chip areas are read after a paint with the new entry, here and further down; read
        // earlier, they could belong to the entry before.
        quarlow::test::paintComponent (detail());
        const auto& chips = detail().getDetail().chips;
        const auto& hits = detail().getChipHits();
        // Equal sizes let the loop pair chips and areas by index. They also show that no tag was
        // left out for want of room, which the chip layout does when its rows run out.
        ASSERT_EQ (hits.size(), chips.size()) << entry->xml;
        for (size_t i = 0; i < hits.size(); ++i)
        {
            EXPECT_EQ (hits[i].text, chips[i]);
            EXPECT_EQ (hits[i].bounds.getHeight(), 24);
            EXPECT_TRUE (detail().getLocalBounds().reduced (24).contains (hits[i].bounds)) << entry->xml;
            // Chips stay above the preview button.
            EXPECT_LT (hits[i].bounds.getBottom(), detail().getPreviewButton().getY()) << entry->xml;
        }
    }

    // A click on a chip filters by its tag.
    selectKey ("sub_808.xml");
    ASSERT_FALSE (detail().getDetail().chips.empty());
    quarlow::test::paintComponent (detail());
    // A copy, not a reference: the click below changes the filter, and the panel may rebuild its
    // areas while handling it.
    const auto chip = detail().getChipHits().front();
    detail().mouseDown (quarlow::test::mouseEventAt (detail(), chip.bounds.getCentre().toFloat()));
    EXPECT_EQ (model().getTagFilter(), chip.text);
    // The filter keeps the chip's own spelling, while the search field shows it in lower case.
    EXPECT_EQ (impl().getSearchField().getText(), chip.text.toLowerCase());
    EXPECT_FALSE (model().results().empty());
}

TEST_F (BrowserFixture, DepthBarsStayOffTheRouteText)
{
    // One source with two targets, one at a negative depth and one at full depth, so the panel has
    // two routes to draw.
    folder.writePreset ("routes.xml", "displayName=\"Routes\"",
                        quarlow::test::param ("mod1Source", 5) + quarlow::test::param ("mod1Target1Dest", 1)
                            + quarlow::test::param ("mod1Target1Depth", -0.5) + quarlow::test::param ("mod1Target2Dest", 24)
                            + quarlow::test::param ("mod1Target2Depth", 1.0));
    view->refreshPresets();
    selectKey (folder.child ("routes.xml").getFullPathName());
    quarlow::test::paintComponent (detail());
    const auto& rows = detail().getRouteRowsAndBars();
    ASSERT_EQ (rows.size(), 2u);
    for (const auto& [text, bar] : rows)
    {
        EXPECT_FALSE (text.intersects (bar));
        // Depths of -0.5 and 1.0 give the same width, so this area is the whole track of the bar
        // and not its filled part.
        EXPECT_EQ (bar.getWidth(), 42);
        EXPECT_EQ (bar.getHeight(), 6);
    }
}

TEST_F (BrowserFixture, KeysMoveTheSelectionLoadAndCloseOnlyWithTheHook)
{
    auto& results = impl().getResults();
    ASSERT_EQ (model().getSelectedResult(), 0);
    // Up on the first row is still taken by the browser, although the selection has nowhere to go.
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::upKey)));
    EXPECT_EQ (model().getSelectedResult(), 0);
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
    EXPECT_EQ (model().getSelectedResult(), 1);
    EXPECT_EQ (results.getSelectedRow(), 1);
    // More presses than there are rows below, to run into the end. From row 1 they reach row 201
    // at most, so a list of more than 202 results would need a higher count here.
    for (int i = 0; i < 200; ++i)
        view->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (model().getSelectedResult(), static_cast<int> (model().results().size()) - 1);
    EXPECT_GT (results.getScrollOffset(), 0);

    // Without a close hook Escape is not consumed, so the key can go on to whoever holds the
    // browser.
    EXPECT_FALSE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    int closes = 0;
    view->onCloseRequested = [&] { ++closes; };
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (closes, 1);

    juce::String loaded;
    view->onPresetLoaded = [&] (const juce::String& key) { loaded = key; };
    selectKey ("init_square.xml");
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_EQ (loaded, "init_square.xml");
    // One close came from Escape, the second from Return, which loads the preset and then asks to
    // close.
    EXPECT_EQ (closes, 2);

    EXPECT_FALSE (view->keyPressed (juce::KeyPress ('a')));
    // With no results at all, the arrow key is still consumed and must not fail on the missing
    // selection.
    model().setSearchText ("nothing matches this text");
    EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST_F (BrowserFixture, LoadingAsksWhenDirtyKeepsThePatternLockAndSkipsTheLoadedPreset)
{
    juce::String loadedKey;
    int closes = 0;
    // Stands in for the owner of the browser. The "factory:" source it stores is what the browser
    // compares with its entries to know which preset is loaded.
    view->onPresetLoaded = [&] (const juce::String& key) {
        loadedKey = key;
        processor.setPresetNameAndSource (key, "factory:" + key);
    };
    view->onCloseRequested = [&] { ++closes; };

    // Clean: no confirmation hook set, straight in.
    selectKey ("init_square.xml");
    detail().getLoadButton().onClick();
    EXPECT_EQ (loadedKey, "init_square.xml");
    EXPECT_EQ (processor.getPresetSource(), "factory:init_square.xml");
    EXPECT_EQ (closes, 1);

    view->refreshPresets();
    selectKey ("init_square.xml");
    EXPECT_EQ (detail().getLoadButton().getButtonText(), "CURRENTLY LOADED");
    EXPECT_FALSE (detail().getLoadButton().isEnabled());
    // Holds the continuation unanswered, so the test can check what happens before the user says
    // yes.
    std::function<void()> pending;
    int asked = 0;
    view->confirmReplace = [&] (std::function<void()> proceed) {
        ++asked;
        pending = std::move (proceed);
    };
    // Calls the load directly, past the disabled button, as a double-click in the list would. It
    // has to refuse by itself, before asking anything.
    impl().loadPresetAt (model().getSelectedResult());
    EXPECT_EQ (asked, 0); // already loaded: nothing at all

    // Dirty with the pattern lock on: asked first, the pattern survives the load.
    processor.setPatternStep (0, 40, false, false, 0.7f);
    // The lock goes on after the pattern is set. Note 40 on step 0 is the mark by which the user's
    // own pattern is known after the load.
    processor.patternLock.store (true);
    ASSERT_TRUE (processor.presetDirty.load());
    selectKey ("init_pad.xml");
    impl().loadPresetAt (model().getSelectedResult());
    EXPECT_EQ (asked, 1);
    // Asking alone changes nothing: the old key stays until the continuation is run.
    EXPECT_EQ (loadedKey, "init_square.xml");
    pending();
    EXPECT_EQ (loadedKey, "init_pad.xml");
    EXPECT_EQ (processor.getPatternStepNote (0), 40);

    // A proceed that arrives after the browser is gone does nothing.
    selectKey ("init_two_osc.xml");
    impl().loadPresetAt (model().getSelectedResult());
    // The continuation outlives the browser here. Running it must neither reach into the destroyed
    // view nor report a load.
    view.reset();
    pending();
    EXPECT_EQ (loadedKey, "init_pad.xml");
}

TEST_F (BrowserFixture, ALoadWaitingOnTheQuestionLoadsThePresetChosenAfterARescan)
{
    // Named "B" so that the file saved during the question, named "A", comes ahead of it. The
    // chosen preset may then have another row, and a load that remembered only the row number
    // could take the wrong one.
    const auto chosen = folder.writePreset ("chosen.xml", "displayName=\"B\"");
    view->refreshPresets();
    juce::String loadedKey;
    view->onPresetLoaded = [&] (const juce::String& key) { loadedKey = key; };
    // "Save As" in the question saves the sound, and the browser rescans, before the load goes on.
    view->confirmReplace = [&] (std::function<void()> proceed) {
        folder.writePreset ("saved.xml", "displayName=\"A\"");
        view->refreshPresets();
        proceed();
    };

    selectKey (chosen.getFullPathName());
    impl().loadPresetAt (model().getSelectedResult());
    EXPECT_EQ (loadedKey, chosen.getFullPathName());
}

TEST_F (BrowserFixture, UnreadablePresetIsNotMarkedLoaded)
{
    // Each file is good when the list is scanned and changed afterwards. Only the text that cannot
    // be parsed also turns the detail panel to unavailable; the other two are valid XML with the
    // wrong content and are refused at the load.
    struct Case { const char* name; const char* contentAfterScan; bool detailUnavailable; const char* told; };
    const Case cases[] = {
        { "not well-formed", "broken <", true, "Could not read preset file" },
        // Well-formed, but no sound of this synth.
        { "another root", "<theme name=\"x\"/>", false, "Not a Quarlow preset" },
        { "another synth", "<PARAMS><PARAM id=\"osc_wave\" value=\"2\"/><PARAM id=\"lpf_freq\" value=\"800\"/></PARAMS>", false,
          "Not a Quarlow preset" },
    };
    // Looks at direct children of the view in their order. A newly added child goes last, so
    // back() is the latest message.
    const auto toasts = [this]
    {
        std::vector<const tessik::widgets::Toast*> found;
        for (auto* child : view->getChildren())
            if (auto* t = dynamic_cast<tessik::widgets::Toast*> (child))
                found.push_back (t);
        return found;
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each case gets its own file name, for example "another_root.xml", because the files of
        // earlier cases stay in the folder.
        const auto file = folder.writePreset (juce::String (c.name).replaceCharacter (' ', '_') + ".xml", "displayName=\"Gone\"");
        view->refreshPresets();
        juce::String loadedKey = "none";
        int closes = 0;
        view->onPresetLoaded = [&] (const juce::String& key) { loadedKey = key; };
        view->onCloseRequested = [&] { ++closes; };
        selectKey (file.getFullPathName());
        processor.setPresetNameAndSource ("Mine", "user");
        const auto before = quarlow::test::saveState (processor);
        // The cases share one view, so messages of an earlier case may still be there. Counts are
        // therefore compared with this one and not with zero.
        const auto toastsBefore = toasts().size();
        // Replaced only after the scan and the selection, so the list still offers the entry as it
        // was read.
        file.replaceWithText (c.contentAfterScan);
        impl().loadPresetAt (model().getSelectedResult());

        EXPECT_EQ (loadedKey, "none");
        EXPECT_EQ (closes, 0);
        EXPECT_EQ (processor.getPresetName(), "Mine");
        // The whole saved state is compared, so a load that failed halfway and left a few
        // parameters changed would be caught too.
        EXPECT_TRUE (quarlow::test::saveState (processor) == before);
        ASSERT_NE (detail().getEntry(), nullptr);
        if (c.detailUnavailable) {
            EXPECT_EQ (detail().getDetail().chips.back(), "UNAVAILABLE");
        }
        const auto shown = toasts();
        ASSERT_EQ (shown.size(), toastsBefore + 1);
        EXPECT_EQ (shown.back()->getText(), c.told);
        EXPECT_EQ (shown.back()->getTone(), tessik::widgets::Toast::Tone::warning);

        // Its preview, still offered by the list, cannot start either: told the same.
        ASSERT_EQ (detail().getPreview().getState(), PresetPreviewController::ready);
        // The preview reads the file too. It fails before touching the sound, falls from ready to
        // none and shows a second message with the same text.
        detail().getPreview().toggle();
        EXPECT_EQ (detail().getPreview().getState(), PresetPreviewController::none);
        EXPECT_TRUE (quarlow::test::saveState (processor) == before);
        ASSERT_EQ (toasts().size(), toastsBefore + 2);
        EXPECT_EQ (toasts().back()->getText(), c.told);
    }
}

// A user's damaged preset files are shown for what they are, never dropped from the list, and
// nothing of them reaches the sound.
TEST_F (BrowserFixture, DamagedUserPresetsAreListedUnavailableAndRefuseToLoad)
{
    const auto good = folder.writePreset ("Good.xml", "displayName=\"Good\"");
    const auto truncated = folder.child ("Truncated.xml");
    // Cut off in the middle of an attribute name, as an interrupted write leaves a file.
    truncated.replaceWithText ("<PARAMS displayName=\"Cut\"><PARAM id=\"drive\" val");
    const auto empty = folder.child ("Empty.xml");
    empty.create();
    const auto latin1 = folder.child ("Latin1.xml");
    const char latin1Bytes[] = "<PARAMS displayName=\"Caf\xe9\"/>";
    // Written as raw bytes, since writing it as text would encode it as UTF-8 and mend the very
    // damage wanted here. The - 1 leaves out the literal's closing null.
    latin1.replaceWithData (latin1Bytes, sizeof (latin1Bytes) - 1);
    folder.child ("Folder.xml").createDirectory();
    view->refreshPresets();

    EXPECT_EQ (model().categories()[(size_t) categoryIndex (userCategoryId)].count, 4)
        << "the three damaged files count; the folder is no file";
    EXPECT_EQ (model().categories()[(size_t) categoryIndex (allCategoryId)].count, factoryCatalogue().getTotalPresetCount() + 4);

    int asked = 0;
    juce::String loadedKey;
    // Answers yes at once, so a count of 0 for the damaged files shows that they are refused
    // before the question is put.
    view->confirmReplace = [&] (std::function<void()> proceed) { ++asked; proceed(); };
    view->onPresetLoaded = [&] (const juce::String& key) { loadedKey = key; };

    for (const auto& file : { truncated, empty, latin1 })
    {
        SCOPED_TRACE (file.getFileName());
        // Both categories are tried because each builds its own results, and the entry must be
        // unavailable in either.
        for (const auto& category : { userCategoryId, allCategoryId })
        {
            impl().getRail().onSelect (categoryIndex (category));
            selectKey (file.getFullPathName());
            const auto* entry = detail().getEntry();
            ASSERT_NE (entry, nullptr);
            EXPECT_FALSE (entry->available);
            // The name comes from the file, not from its content: the first file is listed as
            // "Truncated" although its broken text says "Cut".
            EXPECT_EQ (entry->displayName, file.getFileNameWithoutExtension());
            EXPECT_EQ (detail().getDetail().chips.back(), "UNAVAILABLE");
            EXPECT_FALSE (detail().getLoadButton().isEnabled());
            EXPECT_EQ (detail().getLoadButton().getTooltip(), "This preset file is unavailable.");
            EXPECT_FALSE (detail().getPreviewButton().isEnabled()) << "no audition";
            EXPECT_EQ (detail().getPreview().getState(), 0);

            const auto before = quarlow::test::saveState (processor);
            const auto toldBefore = quarlow::test::findAll<tessik::widgets::Toast> (*view).size();
            impl().loadPresetAt (model().getSelectedResult());
            EXPECT_TRUE (view->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
            // The third attempt after the load and Return. It adds no message, which is why only
            // two are expected below.
            detail().getPreview().toggle();
            const auto told = quarlow::test::findAll<tessik::widgets::Toast> (*view);
            ASSERT_EQ (told.size(), toldBefore + 2) << "the double-click's load and Return each say why";
            EXPECT_EQ (told.back()->getText(), "This preset file is unavailable.");
            EXPECT_EQ (asked, 0);
            EXPECT_TRUE (loadedKey.isEmpty());
            EXPECT_TRUE (quarlow::test::saveState (processor) == before);
        }
    }

    selectKey (good.getFullPathName());
    EXPECT_TRUE (detail().getLoadButton().isEnabled());
    impl().loadPresetAt (model().getSelectedResult());
    // The same hook is called for the good file, so the zeros above come from the refusals and not
    // from a hook that was never reached.
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (loadedKey, good.getFullPathName());
}

// A name written by another tool can hold control characters, which have no glyph: the list
// and the detail panel draw the name as if they were not there (line and tab controls as one
// space), and the file keeps them.
TEST_F (BrowserFixture, NamesAreDrawnWithoutTheirControlCharacters)
{
    // Writes to the same file name each time, so the two pictures can differ only through the name
    // attribute.
    const auto render = [this] (const juce::String& nameAttribute)
    {
        folder.writePreset ("Named.xml", "displayName=\"" + nameAttribute + "\"");
        view->refreshPresets();
        impl().getRail().onSelect (categoryIndex (userCategoryId));
        selectKey (folder.child ("Named.xml").getFullPathName());
        return quarlow::test::paintComponent (*view);
    };
    const auto clean = render ("Warm Bass");
    // Written as character references, which the XML parser turns into the real characters. Three
    // of them are tab, carriage return and line feed in a row, which together draw as one space.
    const auto controlled = render ("Warm&#9;&#13;&#10;Bass&#1;&#27;&#127;&#x85;&#x9b;");
    EXPECT_TRUE (juce::XmlDocument::parse (folder.child ("Named.xml"))->getStringAttribute ("displayName").containsChar (27))
        << "the file keeps its name";
    // All characters are still in the entry: 4 for "Warm", 3 line and tab controls, 4 for "Bass"
    // and 5 more controls make 16. They are left out only when drawn.
    ASSERT_EQ (detail().getEntry()->displayName.length(), 16);
    EXPECT_TRUE (quarlow::test::imagesEqual (clean, controlled)) << "drawn as \"Warm Bass\"";
}

// A file name that is no UTF-8 text (written on another system) is listed under a readable
// name, unavailable, and says why; it was missing from the list. Two such names stay apart,
// and one beside the UTF-8 name it reads as is another entry.
TEST_F (BrowserFixture, AFileNameThatIsNoUtf8IsListedUnavailableWithTheReason)
{
    // Creates the file through the C library, because the name has to reach the disk as these
    // exact bytes and a juce::String holds Unicode text.
    const auto writeRaw = [this] (const std::string& name)
    {
        const auto path = folder.get().getFullPathName().toStdString() + "/" + name;
        const std::string text = "<PARAMS displayName=\"\"/>";
        FILE* f = std::fopen (path.c_str(), "wb");
        ASSERT_NE (f, nullptr);
        std::fwrite (text.data(), 1, text.size(), f);
        std::fclose (f);
    };
    writeRaw ("Caf\xe9.xml");                  // Latin-1
    writeRaw ("Caf\xe8.xml");
    writeRaw ("\x93Sub\x94 2\xb0.xml");        // Windows quotes, a lone continuation byte
    // The real UTF-8 spelling of the name that the first Latin-1 file reads as. The empty
    // displayName makes the list fall back on the file name.
    folder.writePreset (juce::String::fromUTF8 ("Caf\xc3\xa9.xml"), "displayName=\"\"");
    view->refreshPresets();

    EXPECT_EQ (model().categories()[(size_t) categoryIndex (userCategoryId)].count, 4);
    juce::StringArray names, keys;
    for (const auto& entry : model().userPresets())
    {
        names.add (entry.displayName + (entry.available ? "" : " (unavailable)"));
        // Adding only new keys makes a clash visible: two files sharing a key would leave fewer
        // than 4 here.
        keys.addIfNotAlreadyThere (entry.xml);
    }
    // The same readable name appears twice, once available and once not, so a name alone cannot
    // tell these entries apart; the key does.
    EXPECT_EQ (names.joinIntoString ("|"),
               juce::String::fromUTF8 ("\xe2\x80\x9cSub\xe2\x80\x9d 2\xc2\xb0 (unavailable)|Caf\xc3\xa8 (unavailable)|Caf\xc3\xa9|Caf\xc3\xa9 (unavailable)"));
    EXPECT_EQ (keys.size(), 4) << "every file its own key";

    impl().getRail().onSelect (categoryIndex (userCategoryId));
    int asked = 0;
    view->confirmReplace = [&] (std::function<void()> proceed) { ++asked; proceed(); };
    for (size_t i = 0; i < model().results().size(); ++i)
    {
        const auto* entry = model().results()[i];
        if (entry->available)
            continue;
        SCOPED_TRACE (entry->displayName);
        impl().getResults().select (static_cast<int> (i));
        EXPECT_TRUE (entry->description.contains ("not UTF-8 text")) << entry->description;
        // The reason names the file as it is listed, so the user can find it and rename it.
        EXPECT_TRUE (entry->description.contains ("Rename the file \"" + entry->displayName + ".xml\""));
        EXPECT_EQ (detail().getDetail().chips.back(), "UNAVAILABLE");
        EXPECT_FALSE (detail().getLoadButton().isEnabled());
        impl().loadPresetAt (model().getSelectedResult());
        EXPECT_EQ (asked, 0);
    }
}

TEST (PresetPreview, NoteFollowsTheFirstMatchingTag)
{
    struct Case { juce::StringArray tags; int note; };
    // Case is ignored and a word inside a longer tag counts, so "Deep SUB" gives 36. The order of
    // the tags decides: "pad" before "bass" gives 48, while "dark" matches nothing and leaves the
    // choice to "Reese". No tags give the default of 48.
    for (const auto& c : { Case { { "Deep SUB" }, 36 }, Case { { "pluck" }, 60 }, Case { { "texture" }, 48 }, Case { {}, 48 },
                           Case { { "pad", "bass" }, 48 }, Case { { "dark", "Reese" }, 36 }, Case { { "bell tone" }, 60 } })
        EXPECT_EQ (PresetPreviewController::noteForTags (c.tags), c.note) << c.tags.joinIntoString (",");
}

TEST (PresetPreviewAcrossThreads, ThePreviewLoopComesBackAfterEveryPreview)
{
    // The audio thread clears the notes a preview starts with, and the clearing switches the
    // preview loop off; the switch the user set must come back when the preview ends, however
    // soon the audio thread gets to the clearing.
    QuarlowAudioProcessor processor;
    // Blocks of 32 samples keep each call short, so the audio thread can meet the preview at many
    // different moments.
    processor.setRateAndBufferSizeDetails (48000.0, 32);
    processor.prepareToPlay (48000.0, 32);
    std::atomic<bool> finished { false };
    std::atomic<long long> blocks { 0 };
    // Stands in for the host's audio thread and processes blocks without pause. The buffers are
    // its own; what it shares with the test is the processor and the two atomics.
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 32);
        juce::MidiBuffer midi;
        while (! finished.load())
        {
            processor.processBlock (buffer, midi);
            ++blocks;
        }
    });

    const auto* entry = factoryCatalogue().findByXml ("init_pad.xml");
    ASSERT_NE (entry, nullptr);
    // Time stands still for this preview, so it ends through stop() and not through its clock.
    PresetPreviewController preview (processor, [] { return 0.0; });
    preview.setEntry (entry);
    int lost = 0;
    // Whether the switch gets lost depends on how the two threads happen to meet, so one round
    // would prove little.
    for (int i = 0; i < 20; ++i)
    {
        processor.setPreviewLoopEnabled (true);
        // The wait below needs two blocks, not one: the block under way when the count is read may
        // have begun before the start, but the one after it began later and has seen the clearing.
        preview.start();
        // Two whole blocks later the audio thread has heard the clearing.
        for (const auto seen = blocks.load(); blocks.load() < seen + 2;)
            std::this_thread::yield();
        preview.stop();
        lost += processor.isPreviewLoopEnabled() ? 0 : 1;
    }
    // The thread must be told to end and joined before the processor it works on is destroyed at
    // the end of the test.
    finished.store (true);
    audio.join();
    EXPECT_EQ (lost, 0);
}

TEST (PresetPreview, AnotherPresetAtThePlayingEntrysAddressStopsItAndPlaysNext)
{
    // A rescan frees the user entries, and another preset's entry may take the address of the one
    // playing: the panel then shows that preset, so the preview must not play on as the old one.
    QuarlowAudioProcessor processor;
    const auto before = quarlow::test::saveState (processor);
    // A local copy, so that another preset can be put at the same address below.
    auto entry = *factoryCatalogue().findByXml ("init_pad.xml");
    PresetPreviewController preview (processor, [] { return 0.0; });
    preview.setEntry (&entry);
    preview.start();
    ASSERT_EQ (preview.getState(), PresetPreviewController::playing);
    ASSERT_EQ (preview.getNote(), 48);

    // Assigning over the copy changes the preset but not its address. A preview that compared only
    // pointers would take it for the same entry and play on.
    entry = *factoryCatalogue().findByXml ("reese_classic.xml");
    preview.setEntry (&entry);
    EXPECT_EQ (preview.getState(), PresetPreviewController::ready);
    EXPECT_FALSE (processor.isAnyAuditionRunning());
    EXPECT_EQ (quarlow::test::saveState (processor), before);
    preview.start();
    // The note of the second preset: "init_pad.xml" gave 48 above.
    EXPECT_EQ (preview.getNote(), 36);
}

TEST_F (BrowserFixture, PreviewGivesBackSoundUndoAndDirtyFlagOnTheClock)
{
    // The user's own edit: it gives the sound, the undo history and the dirty flag something that
    // the preview could lose.
    editUndoably ("filterCutoff", 300.0f);
    ASSERT_TRUE (processor.presetDirty.load());
    const auto before = quarlow::test::saveState (processor);
    const auto undo = processor.undoManager.getUndoDescriptions();

    selectKey ("reese_classic.xml");
    auto& button = detail().getPreviewButton();
    // The button's numbers follow the preview: 1 is ready to play, 2 is playing.
    EXPECT_EQ (button.getState(), 1);
    EXPECT_EQ (button.getTooltip(), "Preview this preset");
    button.onClick();
    EXPECT_EQ (button.getState(), 2);
    EXPECT_EQ (detail().getPreview().getNote(), 36);
    // While it plays, the candidate's values stand in the live parameters, so the user's 300 is
    // gone for the moment.
    EXPECT_NE (processor.apvts.getRawParameterValue ("filterCutoff")->load(), 300.0f);

    // Time takes effect only when tick() is called. At 899 ms the preview still plays; at 899 +
    // 801 = 1700 ms the tick ends it and gives the sound back.
    nowMs += 899;
    detail().getPreview().tick();
    EXPECT_EQ (button.getState(), 2);
    nowMs += 801;
    detail().getPreview().tick();
    EXPECT_EQ (button.getState(), 1);
    EXPECT_EQ (quarlow::test::saveState (processor), before);
    // The preview may leave no steps of its own in the history, so the undo below takes back the
    // user's edit and not a part of the preview.
    EXPECT_EQ (processor.undoManager.getUndoDescriptions(), undo);
    EXPECT_TRUE (processor.presetDirty.load());
    ASSERT_TRUE (processor.undoManager.undo());
    EXPECT_NE (processor.apvts.getRawParameterValue ("filterCutoff")->load(), 300.0f);
}

TEST_F (BrowserFixture, DirtyLoadMidPreviewAsksAndClosingMidPreviewRestores)
{
    editUndoably ("drive", 6.0f);
    const auto before = quarlow::test::saveState (processor);
    int asked = 0;
    // Drops the continuation, so the question stays unanswered and the load never goes on.
    view->confirmReplace = [&] (std::function<void()>) { ++asked; };

    selectKey ("init_pad.xml");
    detail().getPreviewButton().onClick();
    ASSERT_EQ (detail().getPreview().getState(), 2);
    // The edit counts as unsaved although the candidate's sound is in place: the question must
    // still be asked in the middle of a preview.
    impl().loadPresetAt (model().getSelectedResult());
    EXPECT_EQ (asked, 1);
    EXPECT_EQ (quarlow::test::saveState (processor), before); // a host save meanwhile: the user's sound

    // Another candidate stops the preview and gives the sound back.
    view->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    EXPECT_EQ (detail().getPreview().getState(), 1);
    EXPECT_EQ (quarlow::test::saveState (processor), before);

    detail().getPreviewButton().onClick();
    ASSERT_EQ (detail().getPreview().getState(), 2);
    // Destroying the view in the middle of a preview must restore the sound as well, since no tick
    // will come afterwards.
    view.reset();
    EXPECT_EQ (quarlow::test::saveState (processor), before);
    EXPECT_EQ (processor.apvts.getRawParameterValue ("drive")->load(), 6.0f);
}

TEST_F (BrowserFixture, ClosingTheBrowserMidPreviewGivesTheSoundBackAtOnce)
{
    // The pages behind the browser show the sound the moment it closes: an edit there must land
    // on the user's own sound, not on a lent one that the preview's end throws away.
    view->setVisible (true);
    editUndoably ("drive", 6.0f);
    selectKey ("init_pad.xml");
    detail().getPreviewButton().onClick();
    ASSERT_EQ (detail().getPreview().getState(), 2);
    ASSERT_NE (processor.apvts.getRawParameterValue ("drive")->load(), 6.0f);

    // Neither the clock nor tick() moves here, so hiding the view must itself end the preview. The
    // component is told of the change only because it was visible before, which is why the test
    // shows it first.
    view->setVisible (false);
    EXPECT_EQ (detail().getPreview().getState(), 1);
    EXPECT_EQ (detail().getPreviewButton().getState(), 1);
    EXPECT_FALSE (processor.isAnyAuditionRunning());
    EXPECT_EQ (processor.apvts.getRawParameterValue ("drive")->load(), 6.0f);
}

TEST_F (BrowserFixture, APreviewedCandidateShownAgainPlaysOnAndGivesTheSoundBack)
{
    // Another category, a search or a tag filter that keeps the previewed preset as the
    // candidate shows it again; its preview must still end on time with the user's sound.
    editUndoably ("drive", 6.0f);
    selectKey ("init_clean.xml");
    detail().getPreviewButton().onClick();
    ASSERT_EQ (detail().getPreview().getState(), 2);

    impl().getRail().onSelect (3); // INIT: init clean stays first
    // The test rests on this: if the new category had another first preset, the preview would stop
    // for that reason instead.
    ASSERT_EQ (model().candidate()->xml, "init_clean.xml");
    EXPECT_EQ (detail().getPreview().getState(), 2);
    EXPECT_EQ (detail().getPreviewButton().getState(), 2);

    // The clock has not moved since the start, so this lands exactly on the moment when the sound
    // is due back.
    nowMs += PresetPreviewController::restoreMs;
    detail().getPreview().tick();
    EXPECT_EQ (detail().getPreview().getState(), 1);
    EXPECT_FALSE (processor.isAnyAuditionRunning());
    EXPECT_EQ (processor.apvts.getRawParameterValue ("drive")->load(), 6.0f);
}

TEST_F (BrowserFixture, HostStateLoadEndsThePreviewWithoutRestoring)
{
    // Taken before the edit, so the state the host loads differs from the sound the preview has
    // kept aside.
    const auto hostState = quarlow::test::saveState (processor);
    editUndoably ("drive", 6.0f);
    selectKey ("init_pad.xml");
    detail().getPreviewButton().onClick();
    quarlow::test::loadState (processor, hostState);
    const auto loaded = quarlow::test::saveState (processor);
    // The sound kept aside is out of date once the host has loaded a state. Giving it back would
    // bring the drive of 6 over the host's values.
    detail().getPreview().tick();
    EXPECT_EQ (detail().getPreview().getState(), 1);
    EXPECT_EQ (quarlow::test::saveState (processor), loaded);
}

TEST_F (BrowserFixture, FavouriteButtonStoresAndCountsAndTheListStarFollows)
{
    selectKey ("init_pad.xml");
    auto& star = detail().getFavouriteButton();
    EXPECT_EQ (star.getTooltip(), "Add to favourites");
    // One click has to reach the store, the star, its tooltip and the count in the rail.
    star.onClick();
    EXPECT_TRUE (favourites->values.at ("fav_init_pad.xml"));
    EXPECT_TRUE (star.isOn());
    EXPECT_EQ (star.getTooltip(), "Remove from favourites");
    // Row 1 of the rail is the favourites.
    EXPECT_EQ (impl().getRail().getItems()[1].count, 1);
}

TEST_F (BrowserFixture, RescanDuringAUserPreviewGivesTheSoundBack)
{
    // The "lead" tag gives the preview note 60, and the drive of 9 makes it differ from the user's
    // sound.
    folder.writePreset ("mine.xml", "displayName=\"Mine\" tags=\"lead\"", quarlow::test::param ("drive", 9));
    view->refreshPresets();
    const auto before = quarlow::test::saveState (processor);
    selectKey (folder.child ("mine.xml").getFullPathName());
    detail().getPreviewButton().onClick();
    ASSERT_EQ (detail().getPreview().getState(), 2);
    EXPECT_EQ (detail().getPreview().getNote(), 60);

    folder.writePreset ("another.xml");
    // The preview refers to an entry that this rescan frees, so it must end and give the sound
    // back before the new list takes its place.
    view->refreshPresets(); // the user entries are rebuilt: the old candidate is gone
    EXPECT_EQ (detail().getPreview().getState(), 1);
    EXPECT_EQ (quarlow::test::saveState (processor), before);
}

TEST (CategoryRailScroll, WheelMovesByWholeStepsAndStopsAtTheLastRow)
{
    CategoryRail rail;
    rail.setSize (328, 400); // 288 pixels of rows for 15 items of 48
    std::vector<BrowseCategory> items (15, BrowseCategory { "id", "LABEL", 1 });
    rail.setItems (items, 0);
    juce::MouseWheelDetails wheel {};
    wheel.deltaY = -0.5f;
    rail.mouseWheelMove (quarlow::test::mouseEventAt (rail, { 100, 100 }), wheel);
    // A wheel delta of -0.5 scrolls by 80 pixels. The offset is in pixels and need not fall on the
    // edge of a 48 pixel row.
    EXPECT_EQ (rail.getScrollOffset(), 80);
    wheel.deltaY = -10.0f;
    rail.mouseWheelMove (quarlow::test::mouseEventAt (rail, { 100, 100 }), wheel);
    // All rows take 15 * 48 = 720 pixels, and 288 of them show, so the offset stops at 432 however
    // far the wheel asks.
    EXPECT_EQ (rail.getScrollOffset(), 15 * 48 - 288);
    // The lowest visible pixel: 287 into the rows plus the offset of 432 is 719, and 719 / 48
    // gives row 14, the last one.
    EXPECT_EQ (rail.rowAtPoint ({ 100, 88 + 288 - 1 }), 14);
    // At this height there is a row, but x = 10 lies to the left of the rows and hits none.
    EXPECT_EQ (rail.rowAtPoint ({ 10, 200 }), -1);
    wheel.deltaY = 10.0f;
    rail.mouseWheelMove (quarlow::test::mouseEventAt (rail, { 100, 100 }), wheel);
    EXPECT_EQ (rail.getScrollOffset(), 0);

    int chosen = -1;
    rail.onSelect = [&] (int row) { chosen = row; };
    // The list is back at offset 0, so 2 * 48 + 10 pixels below the first row's top at 88 falls in
    // row 2.
    rail.mouseDown (quarlow::test::mouseEventAt (rail, { 100, 88 + 48 * 2 + 10 }));
    EXPECT_EQ (chosen, 2);
    EXPECT_EQ (rail.getSelectedRow(), 2);
}

TEST (PresetDetailLayout, ChipsFitTheirLabelsWrapAndStopAtTheRowLimit)
{
    // A chip needs the width of its text and at least 16 pixels more, 8 on each side if shared
    // evenly.
    for (const char* text : { "NEURO", "SUB", "DISTORTED", "TEXTURES AND PADS" })
        EXPECT_GE (chipWidthFor (text), static_cast<int> (quarlow::ui::type::font (5).getStringWidthFloat (text)) + 16) << text;

    const std::vector<juce::String> chips { "BASS", "REESE", "NEURO", "DISTORTED", "WIDE", "DARK", "HEAVY", "GRIT", "DNB" };
    // Rows of chips lie 28 pixels apart, 24 for the chip and 4 for the gap, so two rows starting
    // at y = 20 put chips at 20 and 48. The right edge is 10 + 200 = 210.
    const auto placed = layoutChips (chips, { 10, 20, 200, 200 }, 4, 2);
    ASSERT_FALSE (placed.empty());
    for (const auto& chip : placed)
    {
        EXPECT_GE (chip.bounds.getX(), 10);
        EXPECT_LE (chip.bounds.getRight(), 210);
        EXPECT_TRUE (chip.bounds.getY() == 20 || chip.bounds.getY() == 48) << chip.text;
    }
    // Chips that find no room in the two rows are left out, not squeezed in or placed outside.
    EXPECT_LT (placed.size(), chips.size());
    // These nine chips need more than two rows at this width, as the line above shows, so the
    // count is capped at 2.
    EXPECT_EQ (tagChipRows (chips, 200), 2);
    EXPECT_EQ (tagChipRows ({ "SUB" }, 200), 1);
    EXPECT_EQ (tagChipRows ({}, 200), 0);
}

TEST (BrowserFavouritesOnDisk, ToggleWritesTheSharedSettingsFileAtOnceAndKeepsOtherKeys)
{
    QuarlowAudioProcessor processor;
    TemporaryFolder folder;
    // A second store open on the same file, as the editor has while its browser is in use.
    auto editorStore = quarlow::ui::openSettingsFile ("Quarlow", "settings");
    const auto file = quarlow::ui::settingsFileLocation ("Quarlow", "settings");

    // No favourites store is given here, unlike in the fixture, so the browser uses the settings
    // file on disk.
    BrowseView::Options options;
    options.userFolder = folder.get();
    BrowseView view (processor, factoryCatalogue(), options);
    view.setBounds (0, 0, 1336, 776);
    view.refreshPresets();
    auto& impl = view.getImpl();
    const auto key = impl.getModel().candidate()->xml;
    // Taken as a starting point, so the counts below hold whatever the favourites are to begin
    // with.
    const int before = impl.getRail().getItems()[1].count;

    // Written after the browser was built. A browser that saved the file from a copy read earlier
    // would wipe this key when the favourite is stored.
    editorStore->setValue ("showTooltips", false); // the editor writes meanwhile
    editorStore->saveIfNeeded();
    impl.getDetail().getFavouriteButton().onClick();
    EXPECT_EQ (impl.getRail().getItems()[1].count, before + 1);

    // Parses the file itself instead of asking a store, whose values in memory would not show
    // whether the click was saved at once.
    const auto onDisk = juce::parseXML (file);
    ASSERT_NE (onDisk, nullptr);
    // Returns "absent" for a key that is not in the file, so a missing key cannot pass for a
    // stored empty value.
    const auto valueOf = [&] (const juce::String& name) {
        for (const auto* value : onDisk->getChildWithTagNameIterator ("VALUE"))
            if (value->getStringAttribute ("name") == name)
                return value->getStringAttribute ("val");
        return juce::String ("absent");
    };
    EXPECT_EQ (valueOf ("fav_" + key), "1");
    EXPECT_EQ (valueOf ("showTooltips"), "0");

    impl.getDetail().getFavouriteButton().onClick();
    EXPECT_EQ (quarlow::ui::SettingsStore (file).getValue ("fav_" + key), "0"); // stored false, not removed
    EXPECT_EQ (impl.getRail().getItems()[1].count, before);
}

// A user folder too large to read in one slice, on frames the test gives: until its first read
// ends, USER and its results say how far the read has come, never that there are no presets or
// none match, and a search typed meanwhile is answered once the list is whole.
TEST_F (BrowserFixture, AUserFolderBeingReadSaysHowFarItHasComeAndTheSearchIsAnsweredWhenItIsWhole)
{
    constexpr int count = 300;
    quarlow::test::writeSoundPresets (folder.get(), *processor.createPresetXml(), count);
    double now = 0.0;
    tessik::widgets::FrameClock clock ([&now] { return now; });
    frames = &clock;
    // Replaces the view made in SetUp, which saw an empty folder, by one that meets the 300 files
    // on the test's own clock.
    build();

    ASSERT_TRUE (model().isReadingUserFolder());
    auto& rail = impl().getRail();
    auto& results = impl().getResults();
    const int user = categoryIndex (userCategoryId);
    ASSERT_GE (user, 0);
    // Returns a fresh copy at each call, so the loop below sees the rail as it is after the latest
    // frame.
    const auto userItem = [&] { return rail.getItems()[static_cast<size_t> (user)]; };
    // Takes the number after "READING "; getIntValue stops at the percent sign, so "READING 42%"
    // gives 42.
    const auto percentIn = [] (const juce::String& text) { return text.fromLastOccurrenceOf ("READING ", false, false).getIntValue(); };
    EXPECT_EQ (userItem().label, "USER");
    EXPECT_TRUE (userItem().countText.startsWith ("READING ")) << userItem().countText;

    // Room for the longest reading count beside its label, on the selected (narrower) row.
    const int band = rail.getWidth() - 64 - 8;
    const BrowseCategory longest { userCategoryId, "USER", 0, "READING 99%" };
    const int countWidth = CategoryRail::countColumnWidth (longest, band);
    EXPECT_GE (countWidth, quarlow::ui::type::font (quarlow::ui::type::style::bodySmall).getStringWidthFloat (longest.countText));
    EXPECT_GE (band - countWidth, quarlow::ui::type::font (quarlow::ui::type::style::body).getStringWidthFloat (longest.label));
    // A plain count, even one of five digits, keeps the column at 42 pixels; only a longer text
    // such as the reading count widens it.
    EXPECT_EQ (CategoryRail::countColumnWidth ({ allCategoryId, "ALL", 10128 }, band), 42);

    rail.onSelect (user);
    impl().getSearchField().setText ("preset 15", juce::sendNotification); // delivered by the message loop
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return model().getSearchText() == "preset 15"; }));
    // If the read were already over, the loop below would not run once and its checks would be
    // skipped without a word.
    ASSERT_TRUE (model().isReadingUserFolder()) << "read before the test could look";

    // A limit of 60 seconds in real time, so a read that gets stuck fails the test instead of
    // hanging it.
    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    int lastPercent = -1, progressShown = 0;
    while (model().isReadingUserFolder() && juce::Time::getMillisecondCounter() < deadline)
    {
        const auto header = results.getHeaderText();
        SCOPED_TRACE (header);
        ASSERT_TRUE (header.startsWith (juce::CharPointer_UTF8 ("USER \xc2\xb7 READING ")));
        ASSERT_TRUE (header.endsWith ("%"));
        const int percent = percentIn (header);
        // The header may stand still from one frame to the next but must not fall back, and it
        // stays below 100 while files are still to be read.
        EXPECT_GE (percent, lastPercent);
        EXPECT_LT (percent, 100);
        // Counts the rises. Starting from -1, the first reading counts as one, so the two asked
        // for below mean that the percentage moved at least once.
        progressShown += percent > lastPercent ? 1 : 0;
        lastPercent = percent;
        EXPECT_EQ (percentIn (userItem().countText), percent);
        const auto& empty = results.getEmptyState();
        EXPECT_TRUE (empty.isVisible());
        EXPECT_EQ (empty.getTitle(), "Reading user presets");
        EXPECT_TRUE (empty.getDescription().endsWith (" of 300 files read. The list shows here once all are read."))
            << empty.getDescription();
        // Matches may have been read already, but none are shown before the list is whole, so the
        // user does not take a part for the answer.
        EXPECT_TRUE (model().results().empty());

        now += 1000.0 / 60.0;
        // Gives the browser one frame, in which it reads a further slice. Nothing is read between
        // these calls, so the test sees each stage.
        clock.frame();
    }
    ASSERT_FALSE (model().isReadingUserFolder());
    EXPECT_GE (progressShown, 2);

    // Preset 15 and Preset 150 to 159.
    EXPECT_EQ (results.getHeaderText(), juce::String (juce::CharPointer_UTF8 ("USER \xc2\xb7 11 MATCHES OF 300")));
    EXPECT_EQ (model().results().size(), 11u);
    EXPECT_FALSE (results.getEmptyState().isVisible());
    EXPECT_EQ (userItem().count, count);
    EXPECT_TRUE (userItem().countText.isEmpty());

    // A search that matches nothing in the whole list says so as before.
    impl().getSearchField().setText ("no such sound", juce::sendNotification);
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return model().getSearchText() == "no such sound"; }));
    EXPECT_EQ (results.getEmptyState().getTitle(), "No matching presets");
    EXPECT_EQ (results.getHeaderText(), juce::String (juce::CharPointer_UTF8 ("USER \xc2\xb7 0 MATCHES OF 300")));

    // Read again, the folder keeps the list it has: no reading texts.
    impl().getSearchField().setText ({}, juce::sendNotification);
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return model().getSearchText().isEmpty(); }));
    view->refreshPresets();
    // The second read starts from a full list, so the browser keeps showing it and does not go
    // back to the reading state.
    EXPECT_FALSE (model().isReadingUserFolder());
    EXPECT_EQ (results.getHeaderText(), juce::String (juce::CharPointer_UTF8 ("USER \xc2\xb7 300")));
    EXPECT_TRUE (userItem().countText.isEmpty());
}

TEST_F (BrowserFixture, SearchFieldExistsOnlyWhileTheBrowserShowsAndKeepsItsText)
{
    // A text editor makes the framework poll the pointer for as long as it exists.
    const auto textEditors = [this] { return quarlow::test::findAll<juce::TextEditor> (*view).size(); };
    juce::Component editorContent;
    editorContent.addChildComponent (*view); // as the editor adds its overlays: hidden
    EXPECT_EQ (textEditors(), 0u);

    view->setVisible (true);
    ASSERT_EQ (textEditors(), 1u);
    impl().getSearchField().setText ("reese", juce::sendNotification); // delivered by the message loop
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([this] { return model().getSearchText() == "reese"; }));

    view->setVisible (false);
    EXPECT_EQ (textEditors(), 0u);
    // The text lives on in the model when the field is destroyed, and the next field is filled
    // from there.
    EXPECT_EQ (model().getSearchText(), "reese");

    view->setVisible (true);
    ASSERT_EQ (textEditors(), 1u);
    EXPECT_EQ (impl().getSearchField().getText(), "reese");
    // The field is a new object after the second showing, so its place has to be set again and is
    // checked again.
    EXPECT_EQ (impl().getLocalArea (&impl().getResults(), impl().getSearchField().getBounds()), juce::Rectangle<int> (360, 24, 512, 48));
    auto& list = impl().getResults();
    // Children are drawn in the order of their index. A new field added at the end would cover the
    // icon.
    EXPECT_EQ (list.getIndexOfChildComponent (&impl().getSearchField()) + 1, list.getIndexOfChildComponent (&impl().getSearchIcon()))
        << "the icon stays above the field";
    // The view belongs to the fixture and outlives this local parent, so it is taken out before
    // the parent goes.
    editorContent.removeChildComponent (view.get());
}

TEST_F (BrowserFixture, TextTypedJustBeforeTheBrowserClosesStaysInTheSearch)
{
    // The field tells of its text through the message loop: a close that comes first (a click or
    // key in the same batch of window events) must not take the typed text with the field.
    juce::Component editorContent;
    editorContent.addChildComponent (*view);
    view->setVisible (true);
    // The size of the unfiltered list, to show later that the search really narrowed it.
    const auto everything = model().results().size();
    impl().getSearchField().insertTextAtCaret ("reese");
    // Hidden before the message loop has run, so the model has not yet heard of the typed text.
    // The close has to fetch it from the field before the field is destroyed.
    view->setVisible (false);
    // Delivers what is still waiting, so a late message from the destroyed field would show its
    // effect here.
    quarlow::test::catchUp();
    EXPECT_EQ (model().getSearchText(), "reese");

    view->setVisible (true);
    EXPECT_EQ (impl().getSearchField().getText(), "reese");
    EXPECT_GT (model().results().size(), 0u);
    EXPECT_LT (model().results().size(), everything) << "the list shows what the field says";
    editorContent.removeChildComponent (view.get());
}

// For looking at it: QUARLOW_SNAPSHOT_DIR=folder writes the editor's browser on a damaged user
// preset (USER selected), in the dark and the light look, at scales 1 and 1.5.
TEST (BrowserSnapshots, WritesAnUnavailableUserPresetWhenAsked)
{
    // Without the variable the test is skipped, so normal runs write no pictures.
    const auto folder = juce::SystemStats::getEnvironmentVariable ("QUARLOW_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUARLOW_SNAPSHOT_DIR to write the snapshots";

    for (const char* look : { "dark", "light" })
    {
        // Made first in each round, so that the preset folder and the settings used below lie in a
        // temporary home and the second look starts without anything from the first.
        quarlow::test::TempHome home;
        const auto user = quarlow::ui::views::defaultUserPresetFolder();
        ASSERT_TRUE (user.createDirectory());
        TemporaryFolder::writePresetIn (user, "Good Sub.xml", "displayName=\"Good Sub\" tags=\"Sub Bass, dark\"");
        user.getChildFile ("Truncated.xml").replaceWithText ("<PARAMS displayName=\"Cut\"><PARAM id=\"drive\" val");
        // Must be written before the editor is built below, so that the editor starts in this
        // look.
        ASSERT_TRUE (home.writeSetting ("appearanceMode", look));

        QuarlowAudioProcessor processor;
        quarlow::ui::Editor editor (processor);
        editor.showOverlay (quarlow::ui::Editor::overlayBrowser);
        auto* view = dynamic_cast<BrowseView*> (editor.getOverlayComponent (quarlow::ui::Editor::overlayBrowser));
        ASSERT_NE (view, nullptr);
        auto& impl = view->getImpl();
        // Found by id and not by a fixed row, so the snapshot still shows USER if the rail's order
        // changes.
        for (size_t i = 0; i < impl.getModel().categories().size(); ++i)
            if (impl.getModel().categories()[i].id == userCategoryId)
                impl.getRail().onSelect (static_cast<int> (i));
        const auto& results = impl.getModel().results();
        for (size_t i = 0; i < results.size(); ++i)
            if (results[i]->xml.endsWith ("Truncated.xml"))
                impl.getResults().select (static_cast<int> (i));
        ASSERT_NE (impl.getDetail().getEntry(), nullptr);
        // Stops here if the damaged preset is not the one selected, since the pictures would then
        // show something else.
        ASSERT_FALSE (impl.getDetail().getEntry()->available);

        for (const float scale : { 1.0f, 1.5f })
        {
            const auto image = editor.createComponentSnapshot (editor.getLocalBounds(), true, scale);
            auto file = juce::File (folder).getChildFile (juce::String ("browser-unavailable-") + look + "-" + juce::String (scale, 1) + ".png");
            // A juce::FileOutputStream opens an existing file at its end, so an old picture must
            // go first or the new one would be appended to it.
            file.deleteFile();
            juce::FileOutputStream out (file);
            juce::PNGImageFormat().writeImageToStream (image, out);
        }
    }
}
