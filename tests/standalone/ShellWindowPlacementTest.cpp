// The standalone window on the display it opens on: at a scale too large for the display, and
// from a position stored on a larger monitor, it lies wholly within the display's usable area;
// when the scale shrinks it goes back where it was. Skipped without $DISPLAY.
#include "processor/QuarlowAudioProcessor.h"
#include "standalone/ShellSettings.h"
#include "standalone/ShellWindow.h"
#include "ui/DisplayScale.h"
#include "ui/Editor.h"
#include "ui/TempHome.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
using quarlow::test::pumpMessagesUntil;

class ShellWindowPlacement : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (! quarlow::test::hasDisplay())
            GTEST_SKIP() << "needs a display ($DISPLAY is not set)";
        usable = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
        // The window's title bar and borders need room beside the editor too.
        const auto largest = quarlow::ui::display::sizeForScale (quarlow::ui::display::maxScale);
        if (largest.x < usable.getWidth() && largest.y < usable.getHeight())
            GTEST_SKIP() << "the display takes the largest scale whole";
    }

    void TearDown() override { close(); }

    // As the program quits: the window stores where it is, then the settings are saved.
    void close()
    {
        window.reset();
        settings.reset();
        pumpMessagesUntil ([] { return false; }, 20);
    }

    void open (float scale, std::optional<juce::Point<int>> stored)
    {
        settings = std::make_unique<quarlow::standalone::ShellSettings> (quarlow::ui::openSettingsFile ("Quarlow", "settings"));
        settings->getStore().setValue ("displayScale", scale);
        if (stored.has_value())
        {
            settings->setValue ("windowX", stored->x);
            settings->setValue ("windowY", stored->y);
        }
        ASSERT_TRUE (settings->save());
        window = std::make_unique<quarlow::standalone::ShellWindow> ("Quarlow", juce::Colours::black, settings.get());
        asOpened = window->getScreenBounds();
        window->setVisible (true);
        ASSERT_TRUE (pumpMessagesUntil ([this] { return window->getPeer() != nullptr && window->isShowing(); }, 10000));
    }

    quarlow::ui::Editor& editor() const
    {
        return *dynamic_cast<quarlow::ui::Editor*> (window->getAudioProcessor()->getActiveEditor());
    }

    // Where the window asks to be is checked before the window manager has its say: the one the
    // test runs under fits any window to the screen itself, where a desktop's would leave it be.
    // Then the window must stay there, whatever the window manager does next.
    bool waitOnScreen() const
    {
        return pumpMessagesUntil ([this] { return usable.contains (window->getScreenBounds()); }, 10000);
    }

    quarlow::test::TempHome home;
    juce::Rectangle<int> usable;
    juce::Rectangle<int> asOpened;
    std::unique_ptr<quarlow::standalone::ShellSettings> settings;
    std::unique_ptr<quarlow::standalone::ShellWindow> window;
};

TEST_F (ShellWindowPlacement, OpensWhollyOnScreenAtTheLargestScaleThatFits)
{
    struct Row
    {
        const char* what;
        std::optional<juce::Point<int>> stored;
    };
    const Row rows[] = {
        { "no stored position", std::nullopt },
        { "stored at the display's corner", juce::Point (0, 0) },
        { "stored on a larger monitor, right of this one", juce::Point (2600, 1300) },
        { "stored left of every display", juce::Point (-3000, -40) },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        open (quarlow::ui::display::maxScale, row.stored);
        EXPECT_TRUE (usable.contains (asOpened)) << asOpened.toString() << " on " << usable.toString();
        EXPECT_TRUE (waitOnScreen()) << window->getScreenBounds().toString() << " on " << usable.toString();

        const float scale = editor().getDisplayScale();
        EXPECT_LT (scale, quarlow::ui::display::maxScale);
        const auto size = quarlow::ui::display::sizeForScale (scale);
        EXPECT_EQ (editor().getWidth(), size.x);
        EXPECT_EQ (editor().getHeight(), size.y);
        EXPECT_TRUE (window->getScreenBounds().contains (editor().getScreenBounds())) << "the whole editor shows";
        close();
    }
}

TEST_F (ShellWindowPlacement, AScaleTooLargeKeepsItOnScreenAndASmallerOneBringsItBack)
{
    open (1.0f, std::nullopt);
    const auto size = quarlow::ui::display::sizeForScale (1.0f);
    if (size.x + 40 > usable.getWidth() || size.y + 60 > usable.getHeight())
        GTEST_SKIP() << "the display has no room to move a window at scale 1";

    // Put where the person wants it: a little off the centre.
    const auto placed = window->getPosition() + juce::Point<int> (-12, 10);
    window->setTopLeftPosition (placed);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return window->getPosition() == placed; }, 10000));

    editor().setDisplayScale (quarlow::ui::display::maxScale);
    EXPECT_TRUE (usable.contains (window->getScreenBounds())) << window->getScreenBounds().toString() << " on " << usable.toString();
    EXPECT_TRUE (waitOnScreen()) << window->getScreenBounds().toString() << " on " << usable.toString();
    EXPECT_LT (editor().getDisplayScale(), quarlow::ui::display::maxScale);
    EXPECT_GT (editor().getDisplayScale(), 1.0f) << "as large as the display takes";

    editor().setDisplayScale (1.0f);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return window->getPosition() == placed; }, 10000))
        << "at " << window->getPosition().toString() << ", put at " << placed.toString();
    EXPECT_EQ (editor().getWidth(), size.x);
}
} // namespace
