// The standalone window's Options menu, used as a person uses it: "Reset to default state" and
// "Load a saved state..." ask the editor's unsaved-changes question first when the sound has
// unsaved changes, and only then. Skipped without $DISPLAY.
#include "processor/QuarlowAudioProcessor.h"
#include "standalone/ShellSettings.h"
#include "standalone/ShellWindow.h"
#include "support/StateBytes.h"
#include "support/UndoHistory.h"
#include "tessik/widgets/ConfirmDialog.h"
#include "ui/ComponentSearch.h"
#include "ui/display/FileChooserAtTheDisplay.h"
#include "ui/display/UserAtTheDisplay.h"
#include "ui/FocusedWindow.h"
#include "ui/TempHome.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesUntil;
namespace ConfirmDialog = tessik::widgets::ConfirmDialog;

// Each test gets its own settings and window, and drives the window through choose() and answer(),
// which click what is on screen. The results are then read from the processor, the settings and
// the open dialogs rather than from the clicks.
class ShellWindowTest : public quarlow::test::UserAtTheDisplay
{
protected:
    void SetUp() override
    {
        UserAtTheDisplay::SetUp();
        // A skip in the base SetUp returns only from that function, so it has to be checked here,
        // or the window would be built for a test that is not going to run.
        if (IsSkipped())
            return;
        settings = std::make_unique<quarlow::standalone::ShellSettings> (quarlow::ui::openSettingsFile ("Quarlow", "settings"));
        // The window gets a plain pointer to the settings, so they are made before it and have to
        // outlive it.
        window = std::make_unique<quarlow::standalone::ShellWindow> ("Quarlow", juce::Colours::black, settings.get());
        window->setVisible (true);
        ASSERT_TRUE (quarlow::test::showFocusedWindow (*window, window->getWidth(), window->getHeight()))
            << "the window never got the keyboard focus (no window manager?)";
        DisplayServerInput::settle();
    }

    // The window goes before the settings it points to. This also runs after a skipped SetUp, when
    // both pointers are still null and reset() does nothing.
    void TearDown() override
    {
        UserAtTheDisplay::TearDown();
        window.reset();
        settings.reset();
        quarlow::test::catchUp();
    }

    // Looked up afresh on each call: a reset replaces the processor, so a reference kept from
    // before one would dangle.
    QuarlowAudioProcessor& processor() const { return *dynamic_cast<QuarlowAudioProcessor*> (window->getAudioProcessor()); }

    // Options in the title bar, then the item, as a hand picks them.
    void choose (const juce::String& item)
    {
        auto* options = quarlow::test::findButton (*window, "Options");
        ASSERT_NE (options, nullptr);
        user.click (*options);
        ASSERT_TRUE (user.chooseMenuItem (item)) << item << " never showed";
    }

    // The button of that text the window shows (the editor keeps hidden ones of the same text).
    juce::Button* shownButton (const juce::String& text) const
    {
        for (auto* button : quarlow::test::findAll<juce::Button> (*window))
            if (button->getButtonText() == text && button->isShowing())
                return button;
        return nullptr;
    }

    // Returns once no question is open at all, so the next step can wait for a count of 1 and know
    // that it is a new question.
    void answer (const juce::String& button)
    {
        auto* found = shownButton (button);
        ASSERT_NE (found, nullptr) << button;
        user.click (*found);
        ASSERT_TRUE (pumpMessagesUntil ([] { return ConfirmDialog::numOpen() == 0; }));
    }

    // Declared first, so it exists before SetUp opens the settings file and is destroyed after the
    // window and the settings.
    quarlow::test::TempHome home;
    std::unique_ptr<quarlow::standalone::ShellSettings> settings;
    std::unique_ptr<quarlow::standalone::ShellWindow> window;
};

// The rows share one window, so each starts from what the last one left: the reset ending "edited"
// clears presetDirty, and that is what makes "as loaded" a row without changes.
TEST_F (ShellWindowTest, ResetAsksFirstOnlyWhenUnsavedChangesWouldBeLost)
{
    struct Row
    {
        const char* what;
        bool edited;
        bool warningSuppressed;
        bool asks;
    };
    const Row rows[] = {
        { "edited", true, false, true },
        { "as loaded", false, false, false },
        { "edited, with the question turned off", true, true, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.what);
        // Written on every row, false included, so that no row depends on the value an earlier one
        // left in the store.
        settings->getStore().setValue ("suppressUnsavedChangesWarning", row.warningSuppressed);
        if (row.edited)
        {
            quarlow::test::gesture (processor(), "filterCutoff", { 480.0f });
            // The flag is waited for before the menu is used; a reset chosen while it was still
            // false would have nothing to ask about.
            ASSERT_TRUE (pumpMessagesUntil ([this] { return processor().presetDirty.load(); }));
        }
        // Gives the reset a stored sound to forget; without it the closing containsKey checks
        // would pass even if nothing had been removed.
        settings->setValue ("filterState", "4.CAAAAA");
        // The editor goes with the sound it shows (a new processor may take the old one's address).
        const juce::Component::SafePointer<juce::Component> editorBefore (processor().getActiveEditor());
        // The pointer turns null when the editor is deleted, which is how the reset is detected
        // below. Were it null already, that wait would end at once and prove nothing.
        ASSERT_NE (editorBefore, nullptr);

        choose ("Reset to default state");
        if (row.asks)
        {
            ASSERT_TRUE (pumpMessagesUntil ([] { return ConfirmDialog::numOpen() == 1; })) << "the unsaved-changes question";
            ASSERT_NE (shownButton ("Save As"), nullptr) << "the editor's own question";
            answer ("Cancel");
            DisplayServerInput::settle();
            EXPECT_NE (editorBefore, nullptr) << "Cancel keeps the sound";
            EXPECT_TRUE (processor().presetDirty.load());
            EXPECT_TRUE (settings->containsKey ("filterState"));

            // Cancel left the changes unsaved, so the same choice must ask again. Discard then
            // leads to the end checks shared with the rows that ask nothing.
            choose ("Reset to default state");
            ASSERT_TRUE (pumpMessagesUntil ([] { return ConfirmDialog::numOpen() == 1; }));
            answer ("Discard");
        }
        else
        {
            EXPECT_EQ (ConfirmDialog::numOpen(), 0);
        }

        ASSERT_TRUE (pumpMessagesUntil ([&] { return editorBefore == nullptr; })) << "the sound was reset";
        EXPECT_EQ (ConfirmDialog::numOpen(), 0);
        EXPECT_FALSE (processor().presetDirty.load());
        if (row.edited)
        {
            // Fetched from the processor now in place. getValue() is normalised to 0..1, so it is
            // converted back to the parameter's own range before being compared with 480.
            const auto* cutoff = processor().apvts.getParameter ("filterCutoff");
            EXPECT_NE (cutoff->convertFrom0to1 (cutoff->getValue()), 480.0f) << "the edit is gone";
        }
        EXPECT_FALSE (settings->containsKey ("filterState"));
        EXPECT_FALSE (settings->getStore().containsKey ("filterState")) << "the stored sound is forgotten in the file too";
    }
}

TEST_F (ShellWindowTest, LoadingASavedStateAsksFirstWhenUnsavedChangesWouldBeLost)
{
    quarlow::test::gesture (processor(), "filterCutoff", { 480.0f });
    ASSERT_TRUE (pumpMessagesUntil ([this] { return processor().presetDirty.load(); }));

    choose ("Load a saved state...");
    ASSERT_TRUE (pumpMessagesUntil ([] { return ConfirmDialog::numOpen() == 1; })) << "the unsaved-changes question";
    answer ("Cancel");
    DisplayServerInput::settle();
    // The question comes before the file chooser, so after Cancel the holder must have no chooser.
    EXPECT_EQ (window->getPluginHolder()->stateFileChooser, nullptr) << "no file is asked for";
    EXPECT_TRUE (processor().presetDirty.load());
}

// A file that holds no state of this synth (another plug-in's state, text) changes nothing, and
// the user is told so in the window's own words, as for a file that cannot be read.
TEST_F (ShellWindowTest, LoadingAFileThatHoldsNoStateOfTheSynthIsTold)
{
    // Wrapped by the framework's own binary format, this file unpacks to valid XML and can be
    // refused only for its content. The text file below lacks even that wrapping.
    juce::MemoryBlock otherPlugins;
    juce::AudioProcessor::copyXmlToBinary (
        *juce::parseXML (R"(<PARAMS><PARAM id="osc_wave" value="2"/><PARAM id="lpf_freq" value="800"/></PARAMS>)"), otherPlugins);
    const auto other = home.folder.getChildFile ("other synth.state");
    ASSERT_TRUE (other.replaceWithData (otherPlugins.getData(), otherPlugins.getSize()));
    const auto notes = home.folder.getChildFile ("notes.state");
    ASSERT_TRUE (notes.replaceWithText ("not a state at all"));

    for (const auto& file : { other, notes })
    {
        SCOPED_TRACE (file.getFileName());
        // The edit and the preset name give the sound something to lose: a load that fell back to
        // defaults would change both the saved bytes and the name.
        quarlow::test::gesture (processor(), "filterCutoff", { 480.0f });
        processor().setPresetNameAndSource ("Mine", "user:/mine.xml");
        const auto before = quarlow::test::saveState (processor());

        choose ("Load a saved state...");
        ASSERT_TRUE (quarlow::test::chooseFileInChooser (user, file));

        juce::AlertWindow* alert = nullptr;
        // The assignment inside the condition keeps the alert that ended the wait for the checks
        // below.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return (alert = quarlow::test::findShowingOnDesktop<juce::AlertWindow>()) != nullptr; }))
            << "nothing told";
        EXPECT_EQ (alert->getDescription(), juce::String ("Error whilst loading. ") + quarlow::standalone::ShellWindow::notAStateMessage);
        EXPECT_TRUE (quarlow::test::saveState (processor()) == before) << "the sound stays";
        EXPECT_EQ (processor().getPresetName(), "Mine");

        auto* ok = quarlow::test::findButton (*alert, "OK");
        ASSERT_NE (ok, nullptr);
        user.click (*ok);
        // The alert must be gone before the next file, or that pass would find this one and take
        // it for its own.
        ASSERT_TRUE (pumpMessagesUntil ([] { return quarlow::test::findShowingOnDesktop<juce::AlertWindow>() == nullptr; }));
    }
}
} // namespace
