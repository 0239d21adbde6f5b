// The preset browser in a real window: keyboard focus between the search field and the view,
// and the keys that reach each, clicked and typed through the display server as a person does.
// Without $DISPLAY or the server's test extension every test here is skipped. With
// QUARLOW_SNAPSHOT_DIR set, the browser is also written there as browse_view.png to look at.
#include "ui/PresetBrowserTestSupport.h"
#include "ui/FocusedWindow.h"
#include "ui/UiTestSupport.h"
#include "ui/display/DisplayServerInput.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/LookAndFeel.h"
#include "ui/views/BrowseViewImpl.h"

#include <cstdlib>

namespace
{
using namespace quarlow::ui::views;
using quarlow::test::pumpMessagesUntil;

// Built on the first call and then shared by the windows of later tests, so the catalogue is
// constructed once per run.
const quarlow::presets::Catalogue& factoryCatalogue()
{
    static const quarlow::presets::Catalogue catalogue;
    return catalogue;
}

// A top-level window filled by one BrowseView, with its own look and feel. It keeps the view on
// the given user folder and on favourites created for this window.
class BrowserWindow : public juce::Component
{
public:
    BrowserWindow (QuarlowAudioProcessor& processor, const juce::File& userFolder)
    {
        setLookAndFeel (&lookAndFeel);
        BrowseView::Options options;
        options.userFolder = userFolder;
        options.favourites = std::make_shared<quarlow::test::MemoryFavourites>();
        view = std::make_unique<BrowseView> (processor, factoryCatalogue(), options);
        addAndMakeVisible (*view);
        setSize (1336, 776);
        // The view is sized and filled before the window goes on the desktop, so it is complete
        // when first shown.
        view->setBounds (getLocalBounds());
        view->refreshPresets();
        addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        setVisible (true);
        toFront (true);
    }

    ~BrowserWindow() override
    {
        // The view goes first, while the window and its look and feel still exist.
        view.reset();
        removeFromDesktop();
        // The member lookAndFeel is destroyed before the Component base, which must not be left
        // pointing to it.
        setLookAndFeel (nullptr);
    }

    bool waitUntilFocused() { return quarlow::test::showFocusedWindow (*this, getWidth(), getHeight()); }

    // The focus an opened browser takes (the editor gives it to the view when it shows it).
    bool focusView()
    {
        // The focus change may need messages to be handled, so the result is waited for and not
        // read at once.
        view->grabKeyboardFocus();
        return pumpMessagesUntil ([this] { return view->hasKeyboardFocus (false); });
    }

    quarlow::ui::LookAndFeel lookAndFeel;
    std::unique_ptr<BrowseView> view;
};

// Gives each test a fresh user folder, processor and window. The window is declared after the
// folder and processor, so it is destroyed before them; its view was built on that processor.
class BrowserDisplay : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        if (! input.isAvailable())
            GTEST_SKIP() << "the display has no test extension for input";
        // Written before the window exists, because the window's constructor is what refreshes the
        // view's presets.
        folder.writePreset ("My Sub.xml", "displayName=\"My Sub\" tags=\"Sub Bass, dark\"");
        window = std::make_unique<BrowserWindow> (processor, folder.get());
        // Keys go to whichever window has the focus, so no test may start before this one has it.
        ASSERT_TRUE (window->waitUntilFocused());
    }

    BrowseView::Impl& impl() { return window->view->getImpl(); }

    quarlow::test::TemporaryFolder folder;
    QuarlowAudioProcessor processor;
    std::unique_ptr<BrowserWindow> window;
    quarlow::test::DisplayServerInput input;
};
} // namespace

// Follows the focus from a click in the field, through typing and Return, back to the view. The
// single match makes the expected file unambiguous.
TEST_F (BrowserDisplay, SearchFieldFocusLightsTheIconAndReturnLoadsTheFirstMatch)
{
    auto& field = impl().getSearchField();
    input.click (field);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return field.hasKeyboardFocus (false); }));
    EXPECT_TRUE (impl().getSearchIcon().isFocused());
    EXPECT_TRUE (field.hasFocusOutline());

    juce::String loaded;
    window->view->onPresetLoaded = [&] (const juce::String& key) { loaded = key; };
    input.type ("my sub");
    EXPECT_EQ (impl().getModel().getSearchText(), "my sub");
    ASSERT_EQ (impl().getModel().results().size(), 1u);
    input.key (juce::KeyPress::returnKey);
    // For a user preset the key handed to the callback is the file's full path.
    EXPECT_EQ (loaded, folder.child ("My Sub.xml").getFullPathName());

    // The icon has to go dark again once the focus leaves the field.
    ASSERT_TRUE (window->focusView());
    EXPECT_FALSE (impl().getSearchIcon().isFocused());
}

// Arrow keys move the selection by one: two downs are expected to reach index 2, and one up to
// return to 1. Escape must ask for closing exactly once.
TEST_F (BrowserDisplay, ArrowsAndEscapeReachTheFocusedView)
{
    ASSERT_TRUE (window->focusView());
    input.key (juce::KeyPress::downKey);
    input.key (juce::KeyPress::downKey);
    EXPECT_EQ (impl().getModel().getSelectedResult(), 2);
    input.key (juce::KeyPress::upKey);
    EXPECT_EQ (impl().getModel().getSelectedResult(), 1);

    int closes = 0;
    window->view->onCloseRequested = [&] { ++closes; };
    input.key (juce::KeyPress::escapeKey);
    EXPECT_EQ (closes, 1);

    // Optional output for looking at; the key checks above are done by then.
    if (const char* dir = std::getenv ("QUARLOW_SNAPSHOT_DIR"))
    {
        // A rich candidate: tags, try-this actions, routes and macros.
        impl().getSearchField().setText ("neuro reese", juce::sendNotification);
        // Waits until the model has taken over the text, so the picture shows the results of this
        // search.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return impl().getModel().getSearchText() == "neuro reese"; }));
        // Calls the button's handler directly, without a click through the server.
        impl().getDetail().getPreviewButton().onClick();
        const auto image = window->createComponentSnapshot (window->getLocalBounds());
        juce::FileOutputStream out (juce::File (dir).getChildFile ("browse_view.png"));
        // FileOutputStream opens an existing file at its end. Without going back to the start and
        // truncating, a second run would append its picture after the old one.
        out.setPosition (0);
        out.truncate();
        juce::PNGImageFormat().writeImageToStream (image, out);
        // Ends the preview that was started for the picture before the fixture is torn down.
        impl().getDetail().stopPreview();
    }
}
