#include "ComponentSearch.h"
#include "MatrixTestSupport.h"
#include "MouseSimulation.h"
#include "PresetBrowserTestSupport.h"
#include "support/MessagePump.h"
#include "processor/presets/PresetCatalogue.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ScopedEnvironment.h"
#include "TempHome.h"
#include "tessik/widgets/Knob.h"
#include "ui/Editor.h"
#include "ui/matrix/RoutingMode.h"
#include "ui/PresetActions.h"
#include "ui/SnapScaleConstrainer.h"
#include "ui/views/BrowseViewImpl.h"
#include "ui/views/UserPresetFileCache.h"
#include "ui/views/WorkspaceHost.h"
#include "ui/widgets/DriveCard.h"
#include "ui/WorkflowActions.h"
#include "ValueControlTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

namespace
{
using quarlow::test::ScopedSettingsFolder;
using quarlow::ui::Editor;

TEST (Editor, OpensAtTheStoredScaleAndPage)
{
    struct Case
    {
        const char* displayScale; // null: not stored
        const char* activePage;   // null: not stored
        int processorPage;
        int width, height, page;
    };
    const Case cases[] = {
        { nullptr, nullptr, 2, 1368, 904, 2 }, // nothing stored: the page the processor's state names
        { "1.25", nullptr, 0, 1710, 1130, 0 },
        { "3.0", nullptr, 0, 2052, 1356, 0 },
        { "abc", nullptr, 0, 1026, 678, 0 },   // text reads as 0, clamped to the smallest scale
        { nullptr, "7", 3, 1368, 904, 0 },
        { nullptr, "-1", 3, 1368, 904, 0 },
        { nullptr, "3", 0, 1368, 904, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.displayScale ? c.displayScale : "-") + " / " + (c.activePage ? c.activePage : "-"));
        ScopedSettingsFolder folder;
        if (c.displayScale != nullptr)
            folder.write ({ { "displayScale", c.displayScale } });
        if (c.activePage != nullptr)
            folder.write ({ { "activePage", c.activePage } });

        QuarlowAudioProcessor processor;
        processor.activeView = c.processorPage;
        Editor editor (processor);

        EXPECT_EQ (editor.getWidth(), c.width);
        EXPECT_EQ (editor.getHeight(), c.height);
        EXPECT_EQ (editor.getContent().getBounds(), juce::Rectangle<int> (0, 0, 1368, 904));
        EXPECT_EQ (static_cast<int> (editor.getActivePage()), c.page);
        ASSERT_NE (editor.getWorkspace(), nullptr);
        EXPECT_EQ (static_cast<int> (editor.getWorkspace()->getCurrentPage()), c.page);
        EXPECT_EQ (processor.activeView, c.page);
        EXPECT_EQ (folder.read ("activePage"), juce::String (c.page));
    }
}

TEST (Editor, AStatesPageOutsideThePagesOpensTheSoundPage)
{
    for (const int stored : { 7, 5, -1 })
    {
        SCOPED_TRACE (stored);
        ScopedSettingsFolder folder;
        QuarlowAudioProcessor processor;
        {
            QuarlowAudioProcessor saving;
            saving.activeView = stored;
            juce::MemoryBlock state;
            saving.getStateInformation (state);
            processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
        }
        EXPECT_EQ (processor.activeView, stored) << "kept as the state stored it";

        Editor editor (processor);
        EXPECT_EQ (editor.getActivePage(), quarlow::ui::pageSound);
        EXPECT_EQ (editor.getWorkspace()->getCurrentPage(), quarlow::ui::pageSound);
    }
}

TEST (Editor, ResizingSnapsToExactScalesAndKeepsTheOppositeEdge)
{
    quarlow::ui::SnapScaleConstrainer constrainer;
    const juce::Rectangle<int> previous (100, 100, 1368, 904);

    struct Case
    {
        const char* drag;
        juce::Rectangle<int> proposed;
        bool top, left, bottom, right;
        juce::Rectangle<int> expectedSize; // position checked separately below
    };
    const Case cases[] = {
        { "corner", { 100, 100, 1600, 1000 }, false, false, true, true, { 0, 0, 1600, 1057 } },
        { "bottom edge", { 100, 100, 1368, 1000 }, false, false, true, false, { 0, 0, 1513, 1000 } },
        { "too large", { 100, 100, 2400, 1400 }, false, false, true, true, { 0, 0, 2052, 1356 } },
        { "too small", { 100, 100, 900, 600 }, false, false, true, true, { 0, 0, 1026, 678 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.drag);
        auto bounds = c.proposed;
        constrainer.checkBounds (bounds, previous, {}, c.top, c.left, c.bottom, c.right);
        EXPECT_EQ (bounds.getWidth(), c.expectedSize.getWidth());
        EXPECT_EQ (bounds.getHeight(), c.expectedSize.getHeight());
    }

    // Dragging the top-left corner keeps the bottom-right corner where it was.
    auto bounds = juce::Rectangle<int>::leftTopRightBottom (previous.getRight() - 1600, previous.getBottom() - 1000,
                                                             previous.getRight(), previous.getBottom());
    constrainer.checkBounds (bounds, previous, {}, true, true, false, false);
    EXPECT_EQ (bounds.getBottomRight(), previous.getBottomRight());
    EXPECT_EQ (bounds.getWidth(), 1600);
    EXPECT_EQ (bounds.getHeight(), 1057);
}

// A window manager that holds the standalone window at one size (tiling, maximised) gives the
// window's content the same bounds again after every resize the window asks for: the editor must
// settle on a size that fits them, or window and editor resize each other without end.
TEST (Editor, AWindowHeldAtOneSizeSettlesOnAScaleThatFits)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    struct Case
    {
        juce::Rectangle<int> start, held;
    };
    const Case cases[] = {
        { { 0, 0, 1592, 1052 }, { 0, 0, 1592, 966 } }, // a screen 1600 by 1000 under a title bar
        { { 0, 0, 1368, 904 }, { 0, 0, 1592, 966 } },
        { { 0, 0, 1368, 904 }, { 0, 0, 1280, 1000 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.held.toString() + " from " + c.start.toString());
        editor.setBounds (c.start);
        std::vector<juce::Rectangle<int>> sizes;
        for (int round = 0; round < 6; ++round)
        {
            editor.setBoundsConstrained (c.held);
            sizes.push_back (editor.getBounds());
        }
        EXPECT_EQ (sizes[3], sizes[4]);
        EXPECT_EQ (sizes[4], sizes[5]);
        EXPECT_TRUE (c.held.contains (sizes.back())) << sizes.back().toString();
        const auto fit = quarlow::ui::display::sizeFittingWithin (c.held.getWidth(), c.held.getHeight());
        EXPECT_EQ (sizes.back().getWidth(), fit.x);
        EXPECT_EQ (sizes.back().getHeight(), fit.y);
    }
}

TEST (Editor, ScaleChangesAreStoredAtOnceAndWindowSizesBecomeScales)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);

    editor.setDisplayScale (1.25f);
    EXPECT_EQ (editor.getWidth(), 1710);
    EXPECT_EQ (editor.getHeight(), 1130);
    EXPECT_EQ (folder.read ("displayScale"), "1.25");

    editor.setDisplayScale (9.0f);
    EXPECT_EQ (editor.getWidth(), 2052);
    EXPECT_EQ (folder.read ("displayScale"), "1.5");

    // A host resizing the window: the scale follows and is stored.
    editor.setSize (1513, 1000);
    EXPECT_NEAR (editor.getDisplayScale(), 1.10609f, 1.0e-4f);
    EXPECT_EQ (folder.read ("displayScale").getFloatValue(), editor.getDisplayScale());
    EXPECT_FLOAT_EQ (editor.getContent().getTransform().mat00, editor.getDisplayScale());

    // A window forced to another shape (a window manager that maximises every window) shows the
    // whole design, centred, rather than cutting off its footer.
    editor.setSize (1600, 1000);
    const auto& content = editor.getContent();
    const auto shown = content.getLocalBounds().toFloat().transformedBy (content.getTransform());
    EXPECT_TRUE (editor.getLocalBounds().toFloat().expanded (0.01f).contains (shown)) << shown.toString();
    EXPECT_NEAR (shown.getBottom(), 1000.0f, 0.01f);
    EXPECT_NEAR (shown.getX(), 1600.0f - shown.getRight(), 1.0f);
    if (const char* dir = std::getenv ("QUARLOW_SNAPSHOT_DIR"))
    {
        juce::FileOutputStream out (juce::File (dir).getChildFile ("editor_forced_1600x1000.png"));
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (editor.createComponentSnapshot (editor.getLocalBounds()), out);
    }
    EXPECT_EQ (folder.read ("displayScale").getFloatValue(), editor.getDisplayScale());
}

TEST (Editor, TheOpenBrowserListsAPresetSavedMeanwhile)
{
    quarlow::test::TempHome home;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    editor.showOverlay (Editor::overlayBrowser);
    auto* browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor.getOverlayComponent (Editor::overlayBrowser));
    ASSERT_NE (browser, nullptr);
    const auto& users = browser->getImpl().getModel().userPresets();
    ASSERT_TRUE (users.empty());

    editor.saveCurrentPreset (false);
    ASSERT_EQ (users.size(), 1u);
    EXPECT_EQ (users[0].displayName, processor.getPresetName());
    EXPECT_EQ ("user:" + users[0].xml, processor.getPresetSource());
}

TEST (Editor, TheOpenBrowserMarksAPresetLoadedBesideIt)
{
    // The header's arrows and the host change the sound while the browser stays open: its CURRENT
    // marks and load button must follow, or the loaded preset offers a load that does nothing.
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    editor.showOverlay (Editor::overlayBrowser);
    auto* browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor.getOverlayComponent (Editor::overlayBrowser));
    ASSERT_NE (browser, nullptr);
    auto& impl = browser->getImpl();
    auto& load = impl.getDetail().getLoadButton();
    ASSERT_EQ (impl.getModel().candidate()->xml, "init_clean.xml");
    ASSERT_EQ (load.getButtonText(), "CURRENTLY LOADED");

    editor.loadPresetByIndex (2); // the header's next arrow
    EXPECT_EQ (impl.getResults().getLoadedKey(), "init_square.xml");
    EXPECT_EQ (load.getButtonText(), "LOAD CANDIDATE");
    EXPECT_TRUE (load.isEnabled());

    processor.setCurrentProgram (0); // the host's program change, seen at the editor's next tick
    editor.refreshPresetDisplayIfChanged();
    EXPECT_EQ (impl.getResults().getLoadedKey(), "init_clean.xml");
    EXPECT_EQ (load.getButtonText(), "CURRENTLY LOADED");
    EXPECT_FALSE (load.isEnabled());
}

// Three user presets of the processor's sound, "Alpha Lead", "Flow Test Bass" and "Zed Pad", in
// the user preset folder, which is returned.
juce::File writeUserPresets (QuarlowAudioProcessor& processor)
{
    const auto folder = quarlow::ui::WorkflowActions::userPresetFolder();
    folder.createDirectory();
    for (const char* name : { "Zed Pad", "Flow Test Bass", "Alpha Lead" })
    {
        auto xml = processor.createPresetXml();
        xml->setAttribute ("displayName", name);
        EXPECT_TRUE (xml->writeTo (folder.getChildFile (juce::String (name) + ".xml")));
    }
    return folder;
}

// A user preset loaded: the header numbers it in the user list rather than as the first factory
// sound, its arrows step through the user presets, and the browser opens on it.
TEST (Editor, AUserPresetHasItsOwnPlaceInTheHeaderAndTheBrowser)
{
    quarlow::test::TempHome home;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    const auto bass = writeUserPresets (processor).getChildFile ("Flow Test Bass.xml");
    editor.getPresetActions().readPresetFile (bass);
    auto& navigator = editor.getHeader().getNavigator();
    EXPECT_EQ (navigator.getPresetName(), "Flow Test Bass");
    EXPECT_EQ (navigator.counterText(), "USER 02 / 03");

    const auto press = [] (juce::Button& arrow) { quarlow::test::MouseDriver (arrow).click (arrow.getLocalBounds().getCentre().toFloat()); };
    press (navigator.getNextButton());
    EXPECT_EQ (processor.getPresetName(), "Zed Pad");
    EXPECT_EQ (navigator.counterText(), "USER 03 / 03");
    press (navigator.getPreviousButton());
    press (navigator.getPreviousButton());
    EXPECT_EQ (processor.getPresetName(), "Alpha Lead");
    EXPECT_EQ (navigator.counterText(), "USER 01 / 03");
    press (navigator.getNextButton());
    ASSERT_EQ (processor.getPresetSource(), "user:" + bass.getFullPathName());

    editor.showOverlay (Editor::overlayBrowser);
    auto* browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor.getOverlayComponent (Editor::overlayBrowser));
    ASSERT_NE (browser, nullptr);
    auto& impl = browser->getImpl();
    ASSERT_NE (impl.getModel().candidate(), nullptr);
    EXPECT_EQ (impl.getModel().candidate()->xml, bass.getFullPathName());
    EXPECT_EQ (impl.getDetail().getLoadButton().getButtonText(), "CURRENTLY LOADED");
}

// Presets written into the user folder by another program: the browser opened lists them, and
// the header beside it counts the same list rather than the one it last saw.
TEST (Editor, TheHeaderCountsTheUserPresetsTheOpenedBrowserLists)
{
    quarlow::test::TempHome home;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    const auto folder = writeUserPresets (processor);
    editor.getPresetActions().readPresetFile (folder.getChildFile ("Flow Test Bass.xml"));
    auto& navigator = editor.getHeader().getNavigator();
    ASSERT_EQ (navigator.counterText(), "USER 02 / 03");

    for (const char* name : { "Beta Pluck", "Omega Lead" })
    {
        auto xml = processor.createPresetXml();
        xml->setAttribute ("displayName", name);
        ASSERT_TRUE (xml->writeTo (folder.getChildFile (juce::String (name) + ".xml")));
    }
    editor.showOverlay (Editor::overlayBrowser);
    auto* browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor.getOverlayComponent (Editor::overlayBrowser));
    ASSERT_NE (browser, nullptr);
    EXPECT_EQ (browser->getImpl().getModel().results().size(), processor.getNumPrograms() + 5u);
    EXPECT_EQ (navigator.counterText(), "USER 03 / 05");
}

// A user folder far too large to read while the window opens: the editor opens having read only
// a slice of it, the header saying so, and the header's place and the browser's USER list, opened
// at once, fill in as the frames go by, each file read once for both; the browser then stands on
// the loaded sound.
TEST (Editor, OpensOverALargeUserFolderAndFillsInThePlaceAndTheBrowserListAfterwards)
{
    quarlow::test::TempHome home;
    QuarlowAudioProcessor processor;
    constexpr int count = 300;
    const auto folder = quarlow::test::writeSoundPresets (quarlow::ui::WorkflowActions::userPresetFolder(),
                                                          *processor.createPresetXml(), count);
    const auto middle = folder.getChildFile ("p150.xml");
    processor.setPresetNameAndSource ("Preset 150", "user:" + middle.getFullPathName());
    auto& files = quarlow::ui::views::UserPresetFileCache::shared();

    const auto readBeforeOpening = files.filesReadSoFar();
    Editor editor (processor);
    EXPECT_LT (files.filesReadSoFar() - readBeforeOpening, count / 2);
    auto& navigator = editor.getHeader().getNavigator();
    EXPECT_TRUE (navigator.counterText().startsWith ("USER READING ")) << navigator.counterText(); // no place yet
    EXPECT_FALSE (navigator.getNextButton().isEnabled());

    editor.showOverlay (Editor::overlayBrowser);
    auto* browser = dynamic_cast<quarlow::ui::views::BrowseView*> (editor.getOverlayComponent (Editor::overlayBrowser));
    ASSERT_NE (browser, nullptr);
    auto& model = browser->getImpl().getModel();
    EXPECT_TRUE (model.userPresets().empty());
    EXPECT_LT (files.filesReadSoFar() - readBeforeOpening, count / 2);

    ASSERT_TRUE (quarlow::test::pumpMessagesUntil (
        [&] { return navigator.getNextButton().isEnabled() && model.userPresets().size() == (size_t) count; }, 60000));
    EXPECT_EQ (navigator.counterText(), "USER 151 / 300");
    EXPECT_TRUE (navigator.getNextButton().isEnabled());
    EXPECT_EQ (files.filesReadSoFar() - readBeforeOpening, count);
    EXPECT_EQ (model.userPresets().front().displayName, "Preset 0");
    EXPECT_EQ (model.userPresets().back().displayName, "Preset 299");
    ASSERT_NE (model.candidate(), nullptr);
    EXPECT_EQ (model.candidate()->xml, middle.getFullPathName());
}

// For looking at it: QUARLOW_SNAPSHOT_DIR=folder writes the header with a user preset loaded and
// the drive card (its mix knob no destination, so without modulation dots) on the fresh sound's
// matrix, in the dark and the light look, at each scale the window takes.
TEST (EditorSnapshots, WritesAUserPresetsHeaderAndTheDriveCardWhenAsked)
{
    const auto folder = juce::SystemStats::getEnvironmentVariable ("QUARLOW_SNAPSHOT_DIR", {});
    if (folder.isEmpty())
        GTEST_SKIP() << "set QUARLOW_SNAPSHOT_DIR to write the snapshots";

    for (const char* look : { "dark", "light" })
    {
        quarlow::test::TempHome home;
        ASSERT_TRUE (home.writeSetting ("appearanceMode", look));
        QuarlowAudioProcessor processor;
        Editor editor (processor);
        editor.getPresetActions().readPresetFile (writeUserPresets (processor).getChildFile ("Flow Test Bass.xml"));
        quarlow::test::setPlain (processor, "filterReso", 0.4f); // edited: the name carries its mark
        editor.refreshPresetDisplayIfChanged();

        for (const float scale : { 0.75f, 1.0f, 1.5f })
        {
            editor.setDisplayScale (scale);
            const auto write = [&] (juce::Component& part, const juce::String& name)
            {
                const auto area = editor.getLocalArea (&part, part.getLocalBounds()).expanded (8).getIntersection (editor.getLocalBounds());
                auto file = juce::File (folder).getChildFile (name + "-" + look + "-" + juce::String (scale, 2) + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                juce::PNGImageFormat().writeImageToStream (editor.createComponentSnapshot (area, true, 1.0f), out);
            };
            write (editor.getHeader(), "header-user-preset");
            const auto drives = quarlow::test::findAll<quarlow::ui::widgets::DriveCard> (editor);
            ASSERT_EQ (drives.size(), 1u);
            write (*drives.front(), "drive-card");
        }
    }
}

// The host replaces the sound while the editor is open, by a program change or a state load: the
// header names the new sound at the editor's next tick, and a factory sound moves the navigator to
// its place, so that the arrows step on from it.
TEST (Editor, ANameTypedInTheHeaderBecomesTheSoundsName)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    auto& navigator = editor.getHeader().getNavigator();
    ASSERT_TRUE (navigator.onRename != nullptr);

    navigator.onRename ("Night Bass"); // as the navigator's inline rename commits it
    EXPECT_EQ (processor.getPresetName(), "Night Bass");
    editor.refreshPresetDisplayIfChanged(); // the next tick leaves it standing
    EXPECT_EQ (navigator.getPresetName(), "Night Bass");

    // The host's state keeps it.
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    QuarlowAudioProcessor reopened;
    reopened.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    EXPECT_EQ (reopened.getPresetName(), "Night Bass");
}

// The header marks an edited sound with " *"; the mark is the header's, not part of the name. Clicking
// the name and leaving it (Return, or clicking elsewhere) must not rename the sound "Name *".
TEST (Editor, RenamingAnEditedSoundLeavesTheUnsavedMarkOutOfItsName)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    const auto name = processor.getPresetName();
    ASSERT_TRUE (name.isNotEmpty());
    quarlow::test::setPlain (processor, "filterReso", 0.61f);
    ASSERT_TRUE (processor.presetDirty.load());
    editor.refreshPresetDisplayIfChanged();
    auto& navigator = editor.getHeader().getNavigator();
    ASSERT_EQ (navigator.getPresetName(), name + " *");

    quarlow::test::MouseDriver (navigator).click (navigator.nameArea().getCentre().toFloat());
    auto* field = navigator.getNameEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), name);
    field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)); // the name accepted as it stands
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return navigator.getNameEditor() == nullptr; }));
    EXPECT_EQ (processor.getPresetName(), name);
    editor.refreshPresetDisplayIfChanged();
    EXPECT_EQ (navigator.getPresetName(), name + " *");
}

TEST (Editor, TheHeaderNamesASoundTheHostLoads)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);
    ASSERT_GT (processor.getNumPrograms(), 6);

    QuarlowAudioProcessor other;
    other.setPresetNameAndSource ("Deep One", "user:/tmp/deep_one.xml");
    juce::MemoryBlock state;
    other.getStateInformation (state);

    struct Row
    {
        const char* name;
        std::function<void()> load;
    };
    const Row rows[] = {
        { "program change", [&] { processor.setCurrentProgram (5); } },
        { "state load", [&] { processor.setStateInformation (state.getData(), static_cast<int> (state.getSize())); } },
        { "another program", [&] { processor.setCurrentProgram (6); } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const int positionBefore = editor.getPresetActions().getNavigatorIndex();
        row.load();
        ASSERT_FALSE (processor.presetDirty.load());
        editor.refreshPresetDisplayIfChanged(); // as the editor's next tick does
        EXPECT_EQ (editor.getHeader().getNavigator().getPresetName(), processor.getPresetName());

        const auto source = processor.getPresetSource();
        int expectedPosition = positionBefore;
        if (source.startsWith ("factory:"))
        {
            const quarlow::presets::Catalogue catalogue;
            int position = 0;
            for (const auto* entry : catalogue.getAllPresets())
            {
                ++position;
                if ("factory:" + entry->xml == source)
                    expectedPosition = position;
            }
        }
        EXPECT_EQ (editor.getPresetActions().getNavigatorIndex(), expectedPosition);
    }
}

TEST (Editor, ShowPageKeepsEditorHostAndProcessorInStep)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    Editor editor (processor);

    for (int page : { 4, 1, 1, 0, 3, 9 })
    {
        SCOPED_TRACE (page);
        editor.showPage (static_cast<quarlow::ui::MainPage> (page));
        const int expected = page == 9 ? 0 : page;
        EXPECT_EQ (static_cast<int> (editor.getActivePage()), expected);
        EXPECT_EQ (static_cast<int> (editor.getWorkspace()->getCurrentPage()), expected);
        EXPECT_EQ (processor.activeView, expected);
        EXPECT_EQ (folder.read ("activePage"), juce::String (expected));
        for (int i = 0; i < quarlow::ui::mainPageCount; ++i)
            EXPECT_EQ (editor.getWorkspace()->getPage (static_cast<quarlow::ui::MainPage> (i))->isVisible(), i == expected);
    }
}

TEST (Editor, ClosingOneOfTwoEditorsLeavesTheOtherRegistryCurrent)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processorA, processorB;
    auto a = std::make_unique<Editor> (processorA);
    EXPECT_TRUE (a->getControlRegistry().isCurrent());
    auto b = std::make_unique<Editor> (processorB);
    EXPECT_TRUE (b->getControlRegistry().isCurrent());

    b.reset();
    EXPECT_TRUE (a->getControlRegistry().isCurrent());

    // A reveal through the current registry reaches editor A.
    a->showOverlay (Editor::overlaySettings);
    quarlow::ui::matrix::ControlRegistry::instance().revealDestination (3);
    EXPECT_EQ (a->getOverlay(), Editor::overlayNone);
    EXPECT_EQ (a->getActivePage(), quarlow::ui::pageMatrix);

    auto* registryOfA = &a->getControlRegistry();
    a.reset();
    EXPECT_NE (&quarlow::ui::matrix::ControlRegistry::instance(), registryOfA);
}

TEST (Editor, EscapePageChangeAndClosingEndTheRoutingDragsGesture)
{
    struct Case
    {
        const char* name;
        quarlow::ui::MainPage startPage;
        std::function<void (std::unique_ptr<Editor>&)> end;
    };
    const juce::KeyPress escape (juce::KeyPress::escapeKey);
    const Case cases[] = {
        { "Escape on the Sound page", quarlow::ui::pageSound, [&] (std::unique_ptr<Editor>& e) { EXPECT_TRUE (e->keyPressed (escape)); } },
        { "Escape on another page", quarlow::ui::pageEffects, [&] (std::unique_ptr<Editor>& e) { EXPECT_TRUE (e->keyPressed (escape)); } },
        { "page change", quarlow::ui::pageEffects, [] (std::unique_ptr<Editor>& e) { e->showPage (quarlow::ui::pageMatrix); } },
        { "editor closed", quarlow::ui::pageEffects, [] (std::unique_ptr<Editor>& e) { e.reset(); } },
    };
    const int rate = quarlow::dsp::destinationIndexForParameterId ("modFxRate");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ScopedSettingsFolder folder;
        quarlow::test::ClearedMatrix m;
        auto editor = std::make_unique<Editor> (m.processor);
        editor->showPage (c.startPage);
        auto& registry = editor->getControlRegistry();
        juce::Component::SafePointer<tessik::widgets::Knob> knob;
        for (const auto& entry : registry.knobs)
            if (entry.destination == rate)
                knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent());
        ASSERT_NE (knob.getComponent(), nullptr);

        // LFO 1 dragged onto the rate in routing mode: the route is made mid-drag and its gesture opened.
        quarlow::test::HostGestureLog log (m.processor);
        quarlow::ui::matrix::enterRoutingMode (m.processor, 5, registry);
        auto pointer = std::make_unique<quarlow::test::Pointer> (*knob);
        const auto centre = knob->getLocalBounds().getCentre().toFloat();
        pointer->down (centre);
        pointer->drag (centre.translated (0.0f, -40.0f));
        ASSERT_GT (quarlow::ui::matrix::findRouteSlot (m.processor, 5, rate), 0);
        ASSERT_FALSE (log.balanced());

        c.end (editor);
        EXPECT_TRUE (log.balanced()) << log.describe();
        // What the pointer does afterwards opens nothing new.
        if (knob != nullptr)
        {
            pointer->drag (centre.translated (0.0f, -60.0f));
            pointer->up (centre.translated (0.0f, -60.0f));
        }
        EXPECT_TRUE (log.balanced()) << log.describe();
        EXPECT_GT (quarlow::ui::matrix::findRouteSlot (m.processor, 5, rate), 0);
        pointer.reset();
        editor.reset();
    }
}

TEST (Editor, TooltipsSwitchIsStoredAndTheGridFollowsItsEnvironmentVariable)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    {
        Editor editor (processor);
        EXPECT_TRUE (editor.areTooltipsEnabled());
        editor.setTooltipsEnabled (false);
        EXPECT_EQ (folder.read ("showTooltips"), "0");
    }
    Editor reopened (processor);
    EXPECT_FALSE (reopened.areTooltipsEnabled());

    struct Case
    {
        const char* value;
        bool visible;
    };
    for (auto c : { Case { " Yes ", true }, Case { "ON", true }, Case { "1", true }, Case { "2", false },
                    Case { "", false }, Case { "no", false } })
    {
        SCOPED_TRACE (c.value);
        quarlow::test::ScopedEnvironment grid ("QUARLOW_DEBUG_GRID", c.value);
        Editor editor (processor);
        EXPECT_EQ (editor.isDebugGridVisible(), c.visible);
    }
}
} // namespace

namespace
{
TEST (DisplayScale, SizesFittingInsideAnOfferedSize)
{
    namespace display = quarlow::ui::display;
    struct Case
    {
        int width, height, expectedWidth, expectedHeight;
    };
    const Case cases[] = { { 3000, 1000, 1513, 1000 }, { 500, 400, 1026, 678 }, { 1368, 904, 1368, 904 },
                           { 5000, 5000, 2052, 1356 }, { 1710, 2000, 1710, 1130 }, { 1513, 1000, 1513, 1000 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        const auto size = display::sizeFittingWithin (c.width, c.height);
        EXPECT_EQ (size.x, c.expectedWidth);
        EXPECT_EQ (size.y, c.expectedHeight);
        // Every result is a window size of its own scale.
        EXPECT_EQ (display::sizeForScale (display::scaleForSize (size.x, size.y)), size);
    }
}

TEST (DisplayScale, ScaleAndOriginInWindowsOfAnyShape)
{
    namespace display = quarlow::ui::display;
    struct Case
    {
        int width, height;
        float scale;
        int originX, originY;
    };
    const Case cases[] = {
        { 1368, 904, 1.0f, 0, 0 },
        { 1710, 1130, 1.25f, 0, 0 },
        { 1513, 1000, 1.10609f, 0, 0 },  // a host's size of the design's shape: its own scale
        { 1600, 1000, 1.10619f, 43, 0 }, // too wide: the height decides, centred across
        { 1368, 1200, 1.0f, 0, 148 },    // too tall: the width decides, centred down
        { 1512, 1000, 1.10526f, 0, 0 },  // a pixel short of a shape: one scale down, not cut
        { 800, 500, 0.75f, 0, 0 },       // below the smallest scale: the top-left corner stays
        { 3000, 3000, 1.5f, 474, 822 },  // above the largest: centred
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.width) + "x" + juce::String (c.height));
        const float scale = display::scaleShowingAllOf (c.width, c.height);
        const auto origin = display::originInWindow (c.width, c.height, scale);
        EXPECT_NEAR (scale, c.scale, 1.0e-4f);
        EXPECT_EQ (origin, juce::Point<int> (c.originX, c.originY));
        const auto size = display::sizeForScale (scale);
        if (c.width >= 1026 && c.height >= 678)
        {
            EXPECT_LE (origin.x + size.x, c.width);
            EXPECT_LE (origin.y + size.y, c.height);
        }
    }
}
} // namespace
