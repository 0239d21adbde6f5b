// A seeded stream of random clicks, drags, wheel turns and key presses over every page and overlay
// of an editor on the desktop, through the window as the system delivers them, while the processor
// renders with MIDI on another thread. Afterwards every parameter is finite and in range and the
// state saves and reloads byte for byte.
//
// QUARLOW_RANDOM_USE_EVENTS (default 500), QUARLOW_RANDOM_USE_SECONDS (a time bound, default 60)
// and QUARLOW_RANDOM_USE_SEED (default: a fixed seed) set the run; the sanitizer stage runs the
// full 20000 events. Skipped without $DISPLAY.
#include "support/StateBytes.h"
#include "ui/RenderingThread.h"
#include "ui/ScopedEnvironment.h"
#include "ui/TempHome.h"
#include "ui/UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace
{
using quarlow::ui::Editor;

juce::int64 environmentNumber (const char* name, juce::int64 fallback)
{
    const char* text = std::getenv (name);
    return text != nullptr && *text != 0 ? juce::String (text).getLargeIntValue() : fallback;
}

// Sends the user's input to the window's peer, as the windowing system does.
class RandomUser
{
public:
    RandomUser (juce::ComponentPeer& p, Editor& e, juce::int64 seed) : peer (p), editor (e), rng (seed) {}

    void act()
    {
        const int kind = rng.nextInt (100);
        if (kind < 34)
            click();
        else if (kind < 52)
            drag();
        else if (kind < 64)
            wheel();
        else if (kind < 88)
            key();
        else if (kind < 93)
            editor.showPage (static_cast<quarlow::ui::MainPage> (rng.nextInt (quarlow::ui::mainPageCount)));
        else if (kind < 97)
            editor.showOverlay (static_cast<Editor::OverlayKind> (rng.nextInt (4)));
        else
            juce::PopupMenu::dismissAllActiveMenus();
    }

private:
    juce::Point<float> somewhere()
    {
        return { rng.nextFloat() * (float) editor.getWidth(), rng.nextFloat() * (float) editor.getHeight() };
    }

    void mouse (juce::Point<float> at, juce::ModifierKeys mods)
    {
        time += 7;
        peer.handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at, mods, juce::MouseInputSource::defaultPressure,
                               juce::MouseInputSource::defaultOrientation, time);
    }

    juce::ModifierKeys heldKeys()
    {
        const int r = rng.nextInt (20);
        return juce::ModifierKeys (r == 0 ? juce::ModifierKeys::shiftModifier : r == 1 ? juce::ModifierKeys::ctrlModifier
                                        : r == 2 ? juce::ModifierKeys::altModifier : 0);
    }

    void click()
    {
        const auto at = somewhere();
        const bool right = rng.nextInt (8) == 0;
        const auto held = heldKeys();
        const auto button = juce::ModifierKeys (held.getRawFlags() | (right ? juce::ModifierKeys::rightButtonModifier : juce::ModifierKeys::leftButtonModifier));
        mouse (at, held);
        mouse (at, button);
        mouse (at, held);
        if (right)
            juce::PopupMenu::dismissAllActiveMenus(); // a context menu is left open only by the odd key below
    }

    void drag()
    {
        auto at = somewhere();
        const auto held = heldKeys();
        const auto button = juce::ModifierKeys (held.getRawFlags() | juce::ModifierKeys::leftButtonModifier);
        mouse (at, held);
        mouse (at, button);
        for (int i = rng.nextInt (6); i >= 0; --i)
        {
            at += { (float) rng.nextInt ({ -80, 81 }), (float) rng.nextInt ({ -80, 81 }) };
            mouse (at, button);
        }
        mouse (at, held);
    }

    void wheel()
    {
        juce::MouseWheelDetails details;
        details.deltaX = 0.0f;
        details.deltaY = (rng.nextFloat() - 0.5f) * 1.2f;
        details.isReversed = false;
        details.isSmooth = rng.nextBool();
        details.isInertial = false;
        const auto at = somewhere();
        mouse (at, {});
        time += 7;
        peer.handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, at, time, details);
    }

    void key()
    {
        static const int codes[] = { juce::KeyPress::tabKey,   juce::KeyPress::spaceKey,    juce::KeyPress::returnKey,
                                     juce::KeyPress::escapeKey, juce::KeyPress::upKey,      juce::KeyPress::downKey,
                                     juce::KeyPress::leftKey,  juce::KeyPress::rightKey,    juce::KeyPress::pageUpKey,
                                     juce::KeyPress::homeKey,  juce::KeyPress::deleteKey,   juce::KeyPress::backspaceKey,
                                     'a', 'z', 'q', 's', 'x', '1', '0', '-', '+', '.' };
        const int code = codes[rng.nextInt ((int) std::size (codes))];
        auto mods = heldKeys();
        // Command with Z/Y undoes and redoes, with +/-/0 zooms: keep those among the rest.
        if (rng.nextInt (12) == 0)
            mods = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);
        const juce::juce_wchar character = code < 128 && code >= 32 ? (juce::juce_wchar) code : 0;
        peer.handleKeyPress (juce::KeyPress (code, mods, character));
    }

    juce::ComponentPeer& peer;
    Editor& editor;
    juce::Random rng;
    juce::int64 time = 1000;
};

TEST (RandomUse, SeededInputOverEveryPageLeavesParametersInRangeAndTheStateWhole)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    const auto events = environmentNumber ("QUARLOW_RANDOM_USE_EVENTS", 500);
    const auto seconds = environmentNumber ("QUARLOW_RANDOM_USE_SECONDS", 60);
    const auto seed = environmentNumber ("QUARLOW_RANDOM_USE_SEED", 0x5eed2612);
    std::cout << "random use: " << events << " events, at most " << seconds << " s, seed " << seed << std::endl;

    quarlow::test::TempHome home; // settings, user presets and themes written by the run land there
    // Buttons that show a folder start the desktop's file manager: none is found during the run.
    quarlow::test::ScopedEnvironment noPrograms ("PATH", home.folder.getChildFile ("no-programs").getFullPathName());
    QuarlowAudioProcessor processor;
    int done = 0;
    {
        quarlow::test::RenderingThread audio (processor);
        juce::Component window;
        auto editor = std::make_unique<Editor> (processor);
        window.addAndMakeVisible (*editor);
        window.setSize (2100, 1400);
        window.addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
        window.setVisible (true);
        ASSERT_NE (window.getPeer(), nullptr);

        RandomUser user (*window.getPeer(), *editor, seed);
        const auto end = juce::Time::getMillisecondCounterHiRes() + 1000.0 * (double) seconds;
        for (; done < events && juce::Time::getMillisecondCounterHiRes() < end; ++done)
        {
            user.act();
            // The message loop runs between inputs as between a user's hands: timers, async updates.
            if (done % 16 == 0)
                quarlow::test::pumpMessagesFor (1);
        }
        juce::PopupMenu::dismissAllActiveMenus();
        quarlow::test::catchUp();
        editor.reset();
        window.removeFromDesktop();
        quarlow::test::catchUp();
        EXPECT_GT (audio.blocksRendered(), 0);
    }
    std::cout << "random use: " << done << " events sent" << std::endl;

    const auto& parameters = processor.getRangedParameters();
    const auto& raw = processor.getRawParameterValues();
    for (size_t i = 0; i < parameters.size(); ++i)
    {
        const float normalised = parameters[i]->getValue();
        const float value = raw[i]->load();
        const auto range = parameters[i]->getNormalisableRange();
        EXPECT_TRUE (std::isfinite (normalised) && normalised >= 0.0f && normalised <= 1.0f)
            << parameters[i]->getParameterID() << " normalised " << normalised;
        EXPECT_TRUE (std::isfinite (value) && value >= range.start && value <= range.end)
            << parameters[i]->getParameterID() << " = " << value << " outside " << range.start << ".." << range.end;
    }

    const auto saved = quarlow::test::saveState (processor);
    quarlow::test::loadState (processor, saved);
    EXPECT_TRUE (quarlow::test::saveState (processor) == saved) << "the state does not reload byte for byte";
}
} // namespace
