// The editor inside the host's window: which windows the plug-in accepts, the sizes it reports and
// takes, the host's scale, and the window's end.
#include "ForeignHostWindow.h"
#include "HostedSynth.h"
#include "X11WindowParent.h"
#include "ui/Editor.h"
#include "ui/PaintCounter.h"
#include "ui/display/PendingDisplayEvents.h"

#include <cmath>
#include <functional>
#include <limits>

using namespace quarlow::clap_test;

namespace
{
struct ClapEditorWindow : public ::testing::Test
{
    HostedSynth synth;
};

struct ClapEditorOnDisplay : public OnDisplay
{
    HostedSynth synth;
};
} // namespace

TEST_F (ClapEditorWindow, OnlyEmbeddedX11WindowsAreSupported)
{
    ASSERT_NE (synth.gui, nullptr);
    struct Row
    {
        const char* api;
        bool floating;
        bool supported;
    };
    const Row rows[] = {
        { "x11", false, true },  { "x11", true, false },   { "win32", false, false }, { "cocoa", false, false },
        { "wayland", false, false }, { "", false, false }, { nullptr, false, false },
    };
    for (const auto& row : rows)
        EXPECT_EQ (synth.gui->is_api_supported (synth.plugin->plugin, row.api, row.floating), row.supported)
            << (row.api != nullptr ? row.api : "null") << (row.floating ? " floating" : "");

    EXPECT_FALSE (synth.gui->create (synth.plugin->plugin, CLAP_WINDOW_API_X11, true));
    EXPECT_EQ (synth.editor(), nullptr);
}

TEST_F (ClapEditorWindow, CreateRefusesEveryWindowItDoesNotSupport)
{
    // A host that skips is_api_supported must not get an editor for a window it would then hand
    // over as an X window id.
    struct Row
    {
        const char* api;
        bool floating;
    };
    const Row rows[] = { { "win32", false }, { "cocoa", false }, { "wayland", false }, { "", false }, { "x11", true }, { nullptr, true } };
    const auto* p = synth.plugin->plugin;
    for (const auto& row : rows)
    {
        const auto name = juce::String (row.api != nullptr ? row.api : "null") + (row.floating ? " floating" : "");
        EXPECT_FALSE (synth.gui->create (p, row.api, row.floating)) << name;
        EXPECT_EQ (synth.editor(), nullptr) << name;
        // Nothing was created: the window calls that follow are refused as before a create.
        synth.host.clearLog();
        EXPECT_EQ (synth.size(), Size (0, 0)) << name;
        EXPECT_TRUE (synth.host.logged ("clap_plugin_gui.size() was called without a prior call to clap_plugin_gui.create()")) << name;
    }

    ASSERT_TRUE (synth.create());
    EXPECT_EQ (synth.size(), Size (1368, 904));
}

TEST_F (ClapEditorWindow, CreateShowsTheEditorAtItsBaseSize)
{
    std::uint32_t width = 0, height = 0;
    EXPECT_FALSE (synth.gui->get_size (synth.plugin->plugin, &width, &height));

    ASSERT_TRUE (synth.create());
    ASSERT_NE (synth.editor(), nullptr);
    EXPECT_EQ (synth.size(), Size (1368, 904));
    EXPECT_EQ (synth.editor()->getBounds(), juce::Rectangle<int> (0, 0, 1368, 904));
    EXPECT_TRUE (synth.gui->can_resize (synth.plugin->plugin));
    // Not shown until it has a parent.
    EXPECT_FALSE (synth.gui->show (synth.plugin->plugin));
    EXPECT_TRUE (synth.host.resizeRequests.empty());
}

TEST_F (ClapEditorWindow, AnotherOpenEditorKeepsTheProcessor)
{
    std::unique_ptr<juce::AudioProcessorEditor> elsewhere (synth.processor->createEditorIfNeeded());
    ASSERT_NE (elsewhere, nullptr);

    EXPECT_FALSE (synth.create());
    EXPECT_EQ (synth.editor(), elsewhere.get());
    EXPECT_EQ (synth.size(), Size (0, 0)); // get_size is refused: no window was created

    synth.processor->editorBeingDeleted (elsewhere.get());
    elsewhere.reset();
    EXPECT_TRUE (synth.create());
    EXPECT_EQ (synth.size(), Size (1368, 904));
}

TEST_F (ClapEditorWindow, HostScaleAsksOnceForTheScaledSize)
{
    ASSERT_TRUE (synth.create());
    struct Row
    {
        double scale;
        Size expected;
    };
    // Percentages (above 50) are taken as such.
    const Row rows[] = { { 2.0, { 2736, 1808 } }, { 150.0, { 2052, 1356 } }, { 1.25, { 1710, 1130 } }, { 1.0, { 1368, 904 } } };
    for (const auto& row : rows)
    {
        synth.host.resizeRequests.clear();
        ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, row.scale)) << row.scale;
        ASSERT_EQ (synth.host.resizeRequests.size(), 1u) << row.scale;
        EXPECT_EQ (synth.host.resizeRequests[0], row.expected) << row.scale;
        EXPECT_EQ (synth.size(), row.expected) << row.scale;
        // The editor keeps its own size; the host's scale only shows it larger.
        EXPECT_EQ (synth.editor()->getBounds(), juce::Rectangle<int> (0, 0, 1368, 904)) << row.scale;
    }
}

TEST_F (ClapEditorWindow, HostScalesThatAreNoWholePixelsLeaveTheEditorsSizeAlone)
{
    // At such a scale the window is the editor's area rounded up. That rounding must not come back
    // into the editor: each scale change, and each new window (the host sets its scale again),
    // would grow the editor by a pixel and store the grown size as the display scale.
    for (const double scale : { 1.1, 1.2, 1.3, 1.7, 0.9 })
    {
        Size first {};
        for (int window = 0; window < 3; ++window)
        {
            ASSERT_TRUE (synth.create()) << scale;
            auto* editor = dynamic_cast<quarlow::ui::Editor*> (synth.editor());
            ASSERT_NE (editor, nullptr);
            for (int call = 0; call < 3; ++call)
            {
                ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, scale));
                EXPECT_EQ (editor->getBounds().toString().toStdString(), "0 0 1368 904") << scale << " window " << window << " call " << call;
                EXPECT_EQ (editor->getDisplayScale(), 1.0f) << scale << " window " << window << " call " << call;
                if (first == Size {})
                    first = synth.size();
                EXPECT_EQ (synth.size(), first) << scale << " window " << window << " call " << call;
            }
            // The editor's own scale steps stay exact under the host's scale too.
            synth.host.resizeRequests.clear();
            editor->setDisplayScale (1.25f);
            ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, scale));
            EXPECT_EQ (editor->getBounds().toString().toStdString(), "0 0 1710 1130") << scale << " window " << window;
            EXPECT_EQ (editor->getDisplayScale(), 1.25f) << scale << " window " << window;
            ASSERT_FALSE (synth.host.resizeRequests.empty());
            EXPECT_EQ (synth.host.resizeRequests.back(), synth.size()) << scale << " window " << window;
            editor->setDisplayScale (1.0f);
            synth.gui->destroy (synth.plugin->plugin);
        }
    }
}

TEST_F (ClapEditorWindow, UnusableScalesAreRefusedAndChangeNothing)
{
    ASSERT_TRUE (synth.create());
    ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, 2.0));
    synth.host.resizeRequests.clear();

    // Besides undefined ones: scales that leave no window, or one wider than a window can be
    // (up to ints overflowing), also where a percentage is meant.
    for (const double scale : { 0.0, -1.0, -200.0, std::nan (""), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 1.0e-4, 0.2, 8.5, 49.0, 900.0, 1.0e6, 1.0e30 })
    {
        EXPECT_FALSE (synth.gui->set_scale (synth.plugin->plugin, scale)) << scale;
        EXPECT_TRUE (synth.host.resizeRequests.empty()) << scale;
        EXPECT_EQ (synth.size(), Size (2736, 1808)) << scale;
    }
    // The stored scale is still the last good one: a new window opens at it.
    synth.gui->destroy (synth.plugin->plugin);
    ASSERT_TRUE (synth.create());
    EXPECT_EQ (synth.size(), Size (2736, 1808));

    // The ends of the range are taken.
    EXPECT_TRUE (synth.gui->set_scale (synth.plugin->plugin, 800.0));
    EXPECT_EQ (synth.size(), Size (10944, 7232));
    EXPECT_TRUE (synth.gui->set_scale (synth.plugin->plugin, 0.25));
    EXPECT_EQ (synth.size(), Size (342, 226));
}

TEST_F (ClapEditorWindow, AdjustSizeKeepsLimitsAndAspectAtTheHostScale)
{
    ASSERT_TRUE (synth.create());
    struct Row
    {
        double scale;
        Size asked, adjusted;
    };
    const Row rows[] = {
        { 1.0, { 3000, 1000 }, { 1513, 1000 } }, { 1.0, { 500, 400 }, { 1026, 678 } },
        { 1.0, { 1368, 904 }, { 1368, 904 } },   { 1.0, { 5000, 5000 }, { 2052, 1356 } },
        { 2.0, { 3000, 1000 }, { 2052, 1356 } }, { 2.0, { 5000, 5000 }, { 4104, 2712 } },
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, row.scale));
        auto width = row.asked.first, height = row.asked.second;
        ASSERT_TRUE (synth.gui->adjust_size (synth.plugin->plugin, &width, &height));
        EXPECT_EQ (Size (width, height), row.adjusted) << row.scale << ": " << row.asked.first << "x" << row.asked.second;
    }
}

TEST_F (ClapEditorWindow, SetSizeTakesTheHostsSizeAndNamesAnUnadjustedOne)
{
    ASSERT_TRUE (synth.create());
    synth.host.clearLog();

    ASSERT_TRUE (synth.gui->set_size (synth.plugin->plugin, 1500, 1000));
    EXPECT_EQ (synth.host.countLogged ("clap_plugin_gui.set_size() was called with a size which was not adjusted by "
                                       "clap_plugin_gui.adjust_size(): 1500x1000 vs 1513x1000"),
               1);
    EXPECT_EQ (synth.size(), Size (1500, 1000));
    EXPECT_EQ (synth.editor()->getWidth(), 1500);
    EXPECT_EQ (synth.editor()->getHeight(), 1000);
    EXPECT_TRUE (synth.host.resizeRequests.empty());

    // An adjusted size passes without a word; at scale 2 the editor gets half of it.
    synth.host.clearLog();
    ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, 2.0));
    synth.host.resizeRequests.clear();
    ASSERT_TRUE (synth.gui->set_size (synth.plugin->plugin, 3632, 2400));
    EXPECT_FALSE (synth.host.logged ("set_size"));
    EXPECT_EQ (synth.size(), Size (3632, 2400));
    EXPECT_EQ (synth.editor()->getBounds(), juce::Rectangle<int> (0, 0, 1816, 1200));
    EXPECT_TRUE (synth.host.resizeRequests.empty());
}

TEST_F (ClapEditorWindow, SetSizeRefusesSizesOutsideTheEditorsLimits)
{
    // None at all, or larger than any screen: refused, and the window keeps its size.
    ASSERT_TRUE (synth.create());
    struct Row
    {
        double scale;
        Size asked;
    };
    const Row rows[] = {
        { 1.0, { 0, 0 } },         { 1.0, { 1, 1 } },           { 1.0, { 1025, 800 } },  { 1.0, { 1368, 677 } },
        { 1.0, { 2053, 1356 } },   { 1.0, { 70000, 70000 } },   { 1.0, { 4000000000u, 4000000000u } },
        { 2.0, { 2051, 1400 } },   { 2.0, { 4105, 2712 } },     { 2.0, { 3000, 2713 } },
    };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, row.scale));
        const auto before = synth.size();
        const auto editorBefore = synth.editor()->getBounds();
        EXPECT_FALSE (synth.gui->set_size (synth.plugin->plugin, row.asked.first, row.asked.second))
            << row.scale << ": " << row.asked.first << "x" << row.asked.second;
        EXPECT_EQ (synth.size(), before) << row.scale << ": " << row.asked.first << "x" << row.asked.second;
        EXPECT_EQ (synth.editor()->getBounds(), editorBefore) << row.scale << ": " << row.asked.first << "x" << row.asked.second;
    }
    // The ends of the limits are taken.
    ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, 1.0));
    EXPECT_TRUE (synth.gui->set_size (synth.plugin->plugin, 1026, 678));
    EXPECT_EQ (synth.size(), Size (1026, 678));
    EXPECT_TRUE (synth.gui->set_size (synth.plugin->plugin, 2052, 1356));
    EXPECT_EQ (synth.size(), Size (2052, 1356));

    // The sizes the window itself takes, at its smallest and largest, are given back and taken at
    // a scale that makes no whole pixels of them.
    auto* editor = dynamic_cast<quarlow::ui::Editor*> (synth.editor());
    ASSERT_NE (editor, nullptr);
    ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, 1.1));
    for (const float displayScale : { 0.75f, 1.5f })
    {
        editor->setDisplayScale (displayScale);
        const auto own = synth.size();
        EXPECT_TRUE (synth.gui->set_size (synth.plugin->plugin, own.first, own.second)) << displayScale;
        EXPECT_EQ (synth.size(), own) << displayScale;
    }
    editor->setDisplayScale (1.0f);
}

TEST_F (ClapEditorWindow, TheEditorsOwnScaleAsksTheHostOnce)
{
    ASSERT_TRUE (synth.create());
    auto* editor = dynamic_cast<quarlow::ui::Editor*> (synth.editor());
    ASSERT_NE (editor, nullptr);
    struct Row
    {
        double hostScale;
        float displayScale;
        Size expected;
    };
    const Row rows[] = { { 1.0, 1.25f, { 1710, 1130 } }, { 2.0, 0.75f, { 2052, 1356 } }, { 1.5, 1.5f, { 3078, 2034 } } };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, row.hostScale));
        synth.host.resizeRequests.clear();
        editor->setDisplayScale (row.displayScale);
        ASSERT_EQ (synth.host.resizeRequests.size(), 1u) << row.displayScale;
        EXPECT_EQ (synth.host.resizeRequests[0], row.expected) << row.displayScale;
        EXPECT_EQ (synth.size(), row.expected) << row.displayScale;
    }
}

TEST_F (ClapEditorWindow, WithoutAHostGuiTheWindowStillFollowsTheEditor)
{
    auto options = windowHostOptions();
    options.gui = false;
    HostedSynth bare (options);
    ASSERT_TRUE (bare.create());
    ASSERT_TRUE (bare.gui->set_scale (bare.plugin->plugin, 2.0));
    EXPECT_EQ (bare.size(), Size (2736, 1808));
    bare.editor()->setSize (1710, 1130);
    EXPECT_EQ (bare.size(), Size (3420, 2260));
}

TEST_F (ClapEditorOnDisplay, ParentedWindowShowsInsideTheHostsWindow)
{
    HostWindow hostWindow;
    ASSERT_TRUE (synth.createAndParent (hostWindow));
    EXPECT_TRUE (synth.gui->show (synth.plugin->plugin));
    EXPECT_FALSE (synth.gui->hide (synth.plugin->plugin));

    auto* window = synth.pluginWindow();
    ASSERT_NE (window, nullptr);
    EXPECT_TRUE (window->isOnDesktop());
    EXPECT_TRUE (window->isVisible());
    EXPECT_EQ (window->getPosition(), juce::Point<int> (0, 0));
    // Embedded at the host window's top left corner, wherever the host window is.
    EXPECT_EQ (window->getScreenPosition(), hostWindow.getScreenPosition());

    synth.gui->destroy (synth.plugin->plugin);
    EXPECT_EQ (synth.editor(), nullptr);
    EXPECT_FALSE (synth.gui->show (synth.plugin->plugin));
}

TEST_F (ClapEditorOnDisplay, EachSetParentMovesTheWindowIntoThatHostWindow)
{
    // A host may move the plug-in's window to another window of its own (a docked editor
    // undocked, a window rebuilt): the window must go there, or the new one shows nothing and
    // the window dies with the old one.
    HostWindow first, second;
    ASSERT_TRUE (synth.create());
    const auto handleOf = [] (const HostWindow& window) { return reinterpret_cast<unsigned long> (window.getWindowHandle()); };
    for (const auto* target : { &first, &second, &second, &first })
    {
        const auto window = target->clapWindow();
        ASSERT_TRUE (synth.gui->set_parent (synth.plugin->plugin, &window));
        auto* pluginWindow = synth.pluginWindow();
        ASSERT_NE (pluginWindow, nullptr);
        EXPECT_EQ (xParentOf (pluginWindow->getWindowHandle()), handleOf (*target)) << (target == &first ? "first" : "second");
        EXPECT_TRUE (pluginWindow->isVisible());
        EXPECT_EQ (pluginWindow->getPosition(), juce::Point<int> (0, 0));
    }
    EXPECT_TRUE (synth.gui->show (synth.plugin->plugin));
    quarlow::test::PaintCounter frames (*synth.editor());
    EXPECT_TRUE (frames.waitForAFrame()) << "the editor draws in its new window";
    synth.gui->destroy (synth.plugin->plugin);
}

TEST_F (ClapEditorOnDisplay, AnOversizedSetSizeLeavesTheShownWindowDrawing)
{
    HostWindow hostWindow;
    ASSERT_TRUE (synth.createAndParent (hostWindow));
    quarlow::test::catchUp();
    EXPECT_FALSE (synth.gui->set_size (synth.plugin->plugin, 70000, 70000));
    // The window paints on at its size (one wider than the display took the painting down).
    quarlow::test::PaintCounter frames (*synth.editor());
    EXPECT_TRUE (frames.waitForAFrame());
    EXPECT_EQ (synth.size(), Size (1368, 904));
    ASSERT_NE (synth.pluginWindow()->getPeer(), nullptr);
    EXPECT_EQ (synth.pluginWindow()->getPeer()->getBounds().getWidth(), 1368);
    synth.gui->destroy (synth.plugin->plugin);
}

TEST_F (ClapEditorOnDisplay, SetParentWithoutAWindowIsRefused)
{
    // A window id of 0 names no window: the plug-in's window must not open on its own beside
    // the host, and the host must not be told it is embedded.
    ASSERT_TRUE (synth.create());
    synth.host.clearLog();
    const clap_window_t none { CLAP_WINDOW_API_X11, {} };
    EXPECT_FALSE (synth.gui->set_parent (synth.plugin->plugin, &none));
    EXPECT_EQ (synth.host.countLogged ("clap_plugin_gui.set_parent() was called with no window"), 1);
    EXPECT_FALSE (synth.pluginWindow()->isOnDesktop());
    EXPECT_FALSE (synth.gui->show (synth.plugin->plugin));

    // A real window afterwards is taken as usual.
    HostWindow hostWindow;
    const auto window = hostWindow.clapWindow();
    ASSERT_TRUE (synth.gui->set_parent (synth.plugin->plugin, &window));
    EXPECT_EQ (xParentOf (synth.pluginWindow()->getWindowHandle()),
               reinterpret_cast<unsigned long> (hostWindow.getWindowHandle()));
    EXPECT_TRUE (synth.gui->show (synth.plugin->plugin));
    synth.gui->destroy (synth.plugin->plugin);
}

TEST_F (ClapEditorOnDisplay, DestroyClosesAnOpenMenuBeforeTheEditorGoes)
{
    HostWindow hostWindow;
    ASSERT_TRUE (synth.createAndParent (hostWindow));
    auto* editor = synth.editor();

    // Watches the editor's deletion: how many menus are still open at that moment.
    struct DeletionWatch : public juce::ComponentListener
    {
        int menusOpenAtDeletion = -1;
        void componentBeingDeleted (juce::Component&) override
        {
            menusOpenAtDeletion = juce::ModalComponentManager::getInstance()->getNumModalComponents();
        }
    } watch;
    editor->addComponentListener (&watch);

    juce::PopupMenu menu;
    menu.addItem (1, "One");
    menu.addItem (2, "Two");
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (editor));
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 1; }));

    synth.gui->destroy (synth.plugin->plugin);
    EXPECT_EQ (watch.menusOpenAtDeletion, 0);
    EXPECT_EQ (synth.editor(), nullptr);
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    // The closed menu's own clean-up runs on the message loop.
    quarlow::test::catchUp();
}

// A host may close its own window before it destroys the plug-in's gui (a track deleted, the
// host's window torn down first). The plug-in's window went with it; what the plug-in still sends
// to it must not reach the host's X error handler, which by default ends the host's process.
TEST_F (ClapEditorOnDisplay, AHostWindowClosedBeforeDestroyRaisesNoErrorInTheHost)
{
    ForeignHostWindow hostWindow;
    ASSERT_NE (hostWindow.handle(), 0u);
    const HostXErrorHandler hostHandler;
    ASSERT_TRUE (synth.create());
    clap_window_t window {};
    window.api = CLAP_WINDOW_API_X11;
    window.x11 = hostWindow.handle();
    ASSERT_TRUE (synth.gui->set_parent (synth.plugin->plugin, &window));
    ASSERT_TRUE (synth.gui->show (synth.plugin->plugin));
    // A frame drawn, and a round trip to the server after it: an error it caused is in by then.
    quarlow::test::PaintCounter frames (*synth.editor());
    ASSERT_TRUE (frames.waitForAFrame());
    quarlow::test::handlePendingDisplayEvents();
    ASSERT_EQ (hostHandler.errorsSeen(), 0) << hostHandler.lastError();

    hostWindow.destroy();
    // The editor goes on drawing until the host gets round to destroying the gui.
    EXPECT_TRUE (frames.waitForAFrame());
    quarlow::test::handlePendingDisplayEvents();
    EXPECT_EQ (hostHandler.errorsSeen(), 0) << hostHandler.lastError();
    // Meanwhile the host's own errors still reach its handler.
    hostWindow.sendFailingRequest();
    EXPECT_EQ (hostHandler.errorsSeen(), 1) << hostHandler.lastError();

    synth.gui->destroy (synth.plugin->plugin);
    quarlow::test::catchUp();
    quarlow::test::handlePendingDisplayEvents();
    EXPECT_EQ (synth.editor(), nullptr);
    EXPECT_EQ (hostHandler.errorsSeen(), 1) << hostHandler.lastError();
    EXPECT_TRUE (hostHandler.isTheProcessHandler()) << "the host's handler is given back";
}

TEST (ClapEditorLifetime, DestroyingThePluginWithItsWindowOpenClosesTheWindow)
{
    TestHost host (windowHostOptions());
    auto owned = std::make_unique<QuarlowAudioProcessor>();
    auto* wrapper = new ClapJuceWrapper (host.host(), std::move (owned));
    const auto* plugin = wrapper->clapPlugin();
    ASSERT_TRUE (plugin->init (plugin));
    const auto* gui = static_cast<const clap_plugin_gui_t*> (plugin->get_extension (plugin, CLAP_EXT_GUI));
    ASSERT_TRUE (gui->create (plugin, CLAP_WINDOW_API_X11, false));

    plugin->destroy (plugin);
    EXPECT_EQ (host.countLogged ("host forgot to destroy the gui"), 1);
}

TEST_F (ClapEditorWindow, CallsOutOfOrderAreRefusedAndNamed)
{
    const auto* p = synth.plugin->plugin;
    const auto* gui = synth.gui;
    std::uint32_t width = 1, height = 1;
    const clap_window_t window { CLAP_WINDOW_API_X11, {} };
    struct Row
    {
        std::function<bool()> call;
        const char* message;
    };
    const auto neverTrue = [] (auto&& f) { return [f] { f(); return false; }; };
    const Row beforeCreate[] = {
        { [&] { return gui->set_scale (p, 2.0); }, "clap_plugin_gui.set_scale() was called without a prior call to clap_plugin_gui.create()" },
        { [&] { return gui->get_size (p, &width, &height); }, "clap_plugin_gui.size() was called without a prior call to clap_plugin_gui.create()" },
        { [&] { return gui->can_resize (p); }, "clap_plugin_gui.can_resize() was called without a prior call to clap_plugin_gui.create()" },
        { [&] { return gui->adjust_size (p, &width, &height); }, "clap_plugin_gui.adjust_size() was called without a prior call to clap_plugin_gui.create()" },
        { [&] { return gui->show (p); }, "clap_plugin_gui.show() was called without a prior call to clap_plugin_gui.create()" },
        { [&] { return gui->hide (p); }, "clap_plugin_gui.hide() was called without a prior call to clap_plugin_gui.create()" },
        { [&] { return gui->set_size (p, 1368, 904); }, "clap_plugin_gui.set_size() was called without a prior call to clap_plugin_gui.create()" },
        { [&] { return gui->set_parent (p, &window); }, "clap_plugin_gui.set_parent() was called while the plugin gui was not created" },
        { [&] { return gui->set_transient (p, &window); }, "clap_plugin_gui.set_transient() was called while the plugin gui was not created" },
        { neverTrue ([&] { gui->suggest_title (p, "Quarlow"); }), "clap_plugin_gui.suggest_title() was called without a prior call to clap_plugin_gui.create()" },
        { neverTrue ([&] { gui->destroy (p); }), "clap_plugin_gui.destroy() was called while the plugin gui not created" },
        { [&] { return gui->create (p, nullptr, false); }, "clap_plugin_gui.create() was called with a null api and a non floating window" },
    };
    const Row afterCreate[] = {
        { [&] { return gui->create (p, CLAP_WINDOW_API_X11, false); }, "clap_plugin_gui.create() was called while the plugin gui was already created" },
        { [&] { return gui->set_transient (p, &window); },
          "clap_plugin_gui.set_transient() was called while the plugin gui isn't a floating window, use set_parent() instead" },
        { neverTrue ([&] { gui->suggest_title (p, "Quarlow"); }), "clap_plugin_gui.suggest_title() but the gui was not created as a floating window" },
        { [&] { return gui->get_size (p, nullptr, &height); }, "clap_plugin_gui.size() was called with a null pointer" },
    };
    const auto check = [&] (const Row& row) {
        synth.host.clearLog();
        EXPECT_FALSE (row.call()) << row.message;
        EXPECT_EQ (synth.host.countLogged (row.message), 1) << row.message;
    };
    for (const auto& row : beforeCreate)
        check (row);
    EXPECT_EQ (synth.editor(), nullptr);

    ASSERT_TRUE (synth.create());
    for (const auto& row : afterCreate)
        check (row);
    EXPECT_EQ (synth.size(), Size (1368, 904));

    // What the plug-in leaves to the host.
    const char* api = nullptr;
    bool floating = true;
    EXPECT_FALSE (gui->get_preferred_api (p, &api, &floating));
}

TEST_F (ClapEditorWindow, ResizeHintsKeepTheDesignsShapeAsAdjustSizeDoes)
{
    ASSERT_TRUE (synth.create());
    const auto* p = synth.plugin->plugin;
    clap_gui_resize_hints_t hints {};
    ASSERT_TRUE (synth.gui->get_resize_hints (p, &hints));
    EXPECT_TRUE (hints.can_resize_horizontally);
    EXPECT_TRUE (hints.can_resize_vertically);
    EXPECT_TRUE (hints.preserve_aspect_ratio);
    // 1368 by 904 in its smallest whole numbers.
    EXPECT_EQ (hints.aspect_ratio_width, 171u);
    EXPECT_EQ (hints.aspect_ratio_height, 113u);

    // A host that keeps the shape by the hints offers sizes that adjust_size leaves as they are
    // (within the pixel a division rounds), and set_size takes them without a word.
    for (const double scale : { 1.0, 1.25, 2.0 })
    {
        ASSERT_TRUE (synth.gui->set_scale (p, scale));
        ASSERT_TRUE (synth.gui->get_resize_hints (p, &hints));
        EXPECT_EQ (hints.aspect_ratio_width * 113u, hints.aspect_ratio_height * 171u) << scale;
        for (const std::uint32_t height : { 700u, 904u, 1000u, 1300u })
        {
            const auto offeredHeight = static_cast<std::uint32_t> (std::lround (height * scale));
            const auto offeredWidth = offeredHeight * hints.aspect_ratio_width / hints.aspect_ratio_height;
            auto width = offeredWidth, adjustedHeight = offeredHeight;
            ASSERT_TRUE (synth.gui->adjust_size (p, &width, &adjustedHeight));
            EXPECT_EQ (adjustedHeight, offeredHeight) << scale << " " << height;
            EXPECT_LE (std::abs (static_cast<int> (width) - static_cast<int> (offeredWidth)), 1) << scale << " " << height;
            synth.host.clearLog();
            EXPECT_TRUE (synth.gui->set_size (p, width, adjustedHeight)) << scale << " " << height;
            EXPECT_TRUE (synth.host.logLines().empty()) << scale << " " << height;
            EXPECT_EQ (synth.size(), Size (width, adjustedHeight));
        }
    }
}

TEST_F (ClapEditorWindow, AnEditorThatCannotResizeSaysSoInItsHints)
{
    ASSERT_TRUE (synth.create());
    synth.editor()->setResizable (false, false);
    clap_gui_resize_hints_t hints {};
    hints.can_resize_horizontally = hints.can_resize_vertically = hints.preserve_aspect_ratio = true;
    ASSERT_TRUE (synth.gui->get_resize_hints (synth.plugin->plugin, &hints));
    EXPECT_FALSE (hints.can_resize_horizontally);
    EXPECT_FALSE (hints.can_resize_vertically);
    EXPECT_FALSE (hints.preserve_aspect_ratio);
    EXPECT_FALSE (synth.gui->can_resize (synth.plugin->plugin));
}

// A host that cannot give the window the editor's new size says so: the window must keep to the
// host's window, or the part beyond it is cut off and get_size names a size the host never took.
TEST_F (ClapEditorWindow, AResizeTheHostRefusesLeavesTheWindowAtItsSize)
{
    ASSERT_TRUE (synth.create());
    auto* editor = dynamic_cast<quarlow::ui::Editor*> (synth.editor());
    ASSERT_NE (editor, nullptr);
    const auto before = synth.size();
    synth.host.resizeAnswer = false;
    synth.host.resizeRequests.clear();
    editor->setDisplayScale (1.5f);
    ASSERT_EQ (synth.host.resizeRequests.size(), 1u);
    EXPECT_NE (synth.host.resizeRequests[0], before);
    EXPECT_EQ (synth.size(), before);
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 0, static_cast<int> (before.first), static_cast<int> (before.second)));
    EXPECT_EQ (editor->getDisplayScale(), 1.0f) << "the scale that fits the window";
    editor->setDisplayScale (1.0f);
}

// The host's window is the window: the editor, scaled by the host, must not reach past it, or its
// right and bottom edges are cut off. A size the scale does not divide (the host's own, or the one
// it keeps when it refuses a resize) once gave the editor the window's size rounded up in its own
// pixels, up to a whole scaled pixel too large. Short of the window it may only be by less than one
// of its own pixels.
TEST_F (ClapEditorWindow, TheScaledEditorNeverReachesPastTheHostsWindow)
{
    struct Row
    {
        const char* name;
        double scale;
        std::function<void (HostedSynth&)> sizeTheWindow;
    };
    const auto refusedGrowth = [] (HostedSynth& s) {
        s.host.resizeAnswer = false;
        if (auto* editor = dynamic_cast<quarlow::ui::Editor*> (s.editor()))
            editor->setDisplayScale (1.5f);
        s.host.resizeAnswer = true;
    };
    const auto hostSize = [] (std::uint32_t width, std::uint32_t height) {
        return [width, height] (HostedSynth& s) {
            auto w = width, h = height;
            ASSERT_TRUE (s.gui->adjust_size (s.plugin->plugin, &w, &h));
            ASSERT_TRUE (s.gui->set_size (s.plugin->plugin, w, h));
        };
    };
    const Row rows[] = {
        { "refused growth", 1.3, refusedGrowth },   { "refused growth", 1.7, refusedGrowth },
        { "refused growth", 2.5, refusedGrowth },   { "refused growth", 7.7, refusedGrowth },
        { "host's size", 1.3, hostSize (1777, 1175) }, { "host's size", 2.5, hostSize (3001, 1984) },
        { "host's size", 3.7, hostSize (4999, 3305) }, { "host's size", 7.3, hostSize (10001, 6609) },
    };
    for (const auto& row : rows)
    {
        HostedSynth s;
        ASSERT_TRUE (s.create());
        ASSERT_TRUE (s.gui->set_scale (s.plugin->plugin, row.scale));
        row.sizeTheWindow (s);
        auto* window = s.pluginWindow();
        ASSERT_NE (window, nullptr);
        const auto shown = window->getLocalArea (s.editor(), s.editor()->getLocalBounds().toFloat());
        const auto host = s.size();
        EXPECT_EQ (Size (static_cast<std::uint32_t> (window->getWidth()), static_cast<std::uint32_t> (window->getHeight())), host)
            << row.name << " at " << row.scale;
        EXPECT_LE (shown.getRight(), static_cast<float> (host.first) + 0.01f) << row.name << " at " << row.scale;
        EXPECT_LE (shown.getBottom(), static_cast<float> (host.second) + 0.01f) << row.name << " at " << row.scale;
        EXPECT_GT (shown.getRight(), static_cast<float> (host.first) - static_cast<float> (row.scale)) << row.name << " at " << row.scale;
        EXPECT_GT (shown.getBottom(), static_cast<float> (host.second) - static_cast<float> (row.scale)) << row.name << " at " << row.scale;
    }
}
