/*
 * Checks the sound source cards against a real processor: what their menus and power switches
 * write, and how they follow changes made elsewhere. A switch writes its parameter at once, but
 * the card's look is checked only after deliver has passed the change on. Setting a parameter
 * through setPlain stands for a host or preset, and HostGestureLog counts the gestures that the
 * cards themselves open. AudibleSetting supplies the rule behind the power switches: they return
 * to the last setting loud enough to hear, or to a fallback.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/AudibleSetting.h"
#include "ui/widgets/NoiseCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SubCard.h"

#include <functional>
#include <limits>
#include <thread>
#include <vector>

namespace
{
using namespace quarlow::ui::widgets;
using quarlow::test::HostGestureLog;
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::test::deliver;
float plainValue (QuarlowAudioProcessor& p, const char* id)
{
    return p.apvts.getRawParameterValue (id)->load();
}

TEST (SubCard, ShapeItemsWriteModeAndWaveAndFollowPresets)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "subMode", 0.0f);
    setPlain (processor, "subWave", 3.0f);
    SubCard card (processor);
    auto& dropdown = card.getDropdown();
    EXPECT_EQ (dropdown.getComboBox().getNumItems(), 11);
    // Item 1 is sine and depends on the mode alone. The other items set mode 1 and the wave two
    // below their id: id 10 writes wave 8, and wave 6 selects id 8.
    EXPECT_EQ (dropdown.getSelectedId(), 1) << "sine whatever the sub wave holds";
    EXPECT_EQ (dropdown.getComboBox().getItemText (9), "PWM");

    // Created after the parameters are set and the card is built, so it counts only what follows.
    HostGestureLog log (processor);
    dropdown.setSelectedId (10, juce::sendNotificationSync); // "PWM"
    EXPECT_EQ (juce::roundToInt (plainValue (processor, "subMode")), 1);
    EXPECT_EQ (juce::roundToInt (plainValue (processor, "subWave")), 8);
    EXPECT_EQ (log.of ("subMode").begins, 1);
    EXPECT_EQ (log.of ("subWave").begins, 1);

    dropdown.setSelectedId (1, juce::sendNotificationSync); // "SINE"
    EXPECT_EQ (juce::roundToInt (plainValue (processor, "subMode")), 0);
    EXPECT_EQ (juce::roundToInt (plainValue (processor, "subWave")), 8) << "sine keeps the wave";
    // Still one: choosing sine opened no gesture on the wave, so the user's last wave is kept.
    EXPECT_EQ (log.of ("subWave").begins, 1);
    EXPECT_TRUE (log.balanced()) << log.describe();

    setPlain (processor, "subMode", 1.0f);
    setPlain (processor, "subWave", 6.0f);
    deliver();
    EXPECT_EQ (dropdown.getSelectedId(), 8);
    // The two begins belong to the two selections above.
    EXPECT_EQ (log.of ("subMode").begins, 2) << "following a load writes nothing";
}

TEST (NoiseCard, PowerSwitchesBetweenOffAndTheRememberedLevelAndDimsAllButItself)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "noiseLevel", -20.0f);
    NoiseCard card (processor);
    card.setSize (160, 300);
    EXPECT_FALSE (card.getIsOff());
    EXPECT_TRUE (card.getPowerButton().getToggleState());
    // The tolerance covers JUCE keeping a component's alpha in 8 bits, which can shift it by about
    // 0.002.
    EXPECT_NEAR (card.getLevelKnob().getAlpha(), 0.92f, 0.003f);
    EXPECT_NEAR (card.getTitleLabel().getAlpha(), 0.88f, 0.003f);

    HostGestureLog log (processor);
    card.togglePower();
    // Read before deliver, as the parameter changes inside togglePower; the look of the card
    // follows later.
    EXPECT_FLOAT_EQ (plainValue (processor, "noiseLevel"), -90.0f);
    deliver();
    EXPECT_TRUE (card.getIsOff());
    EXPECT_FALSE (card.getPowerButton().getToggleState());
    for (juce::Component* c : { (juce::Component*) &card.getDropdown(), (juce::Component*) &card.getLevelKnob(),
                                (juce::Component*) &card.getSecondKnob(), (juce::Component*) &card.getTitleLabel() })
        EXPECT_NEAR (c->getAlpha(), 0.82f, 0.003f);
    // The button keeps full strength when the card is off, since it is the way to switch it on
    // again.
    EXPECT_NEAR (card.getPowerButton().getAlpha(), 1.0f, 0.003f);
    EXPECT_EQ (card.getLevelKnob().formatValue (-90.0), juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) + "90 dB");

    card.togglePower();
    EXPECT_FLOAT_EQ (plainValue (processor, "noiseLevel"), -20.0f);
    deliver();
    EXPECT_FALSE (card.getIsOff());
    // One gesture for each of the two clicks.
    EXPECT_EQ (log.of ("noiseLevel").begins, 2);
    EXPECT_TRUE (log.balanced()) << log.describe();

    // A host turning the level up from off switches the card on without a click.
    setPlain (processor, "noiseLevel", -90.0f);
    deliver();
    EXPECT_FALSE (card.getPowerButton().getToggleState());
    setPlain (processor, "noiseLevel", -30.0f);
    deliver();
    EXPECT_TRUE (card.getPowerButton().getToggleState());
    EXPECT_NEAR (card.getLevelKnob().getAlpha(), 0.92f, 0.003f);

    // The unit is chosen before rounding: 999.6 is below 1000, so it stays in Hz although it reads
    // 1000.
    EXPECT_EQ (card.getSecondKnob().formatValue (999.6), "1000 Hz");
    EXPECT_EQ (card.getSecondKnob().formatValue (1500.0), "1.5 kHz");
}

TEST (SourceCards, PowerFollowsAHostMoveFromAnotherThreadBeforeTheControlsDo)
{
    // A host automating from its own thread: the parameter holds the move at once, while the
    // knob or field takes it only with a later message, which the power's delivery may precede.
    QuarlowAudioProcessor processor;
    setPlain (processor, "subLevel", -12.0f);
    setPlain (processor, "noiseLevel", -20.0f);
    setPlain (processor, "lfo1Depth", 0.5f);
    SubCard sub (processor);
    NoiseCard noise (processor);
    LfoCard lfo (processor.apvts, processor);
    const auto moveFromAnotherThread = [&processor] (std::initializer_list<std::pair<const char*, float>> moves)
    {
        std::thread host ([&] { for (const auto& [id, value] : moves) setPlain (processor, id, value); });
        // Joined before deliver, so that all moves are in the parameters when the messages run,
        // and the captured references stay valid for the thread.
        host.join();
        deliver();
    };

    moveFromAnotherThread ({ { "subLevel", -90.0f }, { "noiseLevel", -90.0f }, { "lfo1Depth", 0.0f } });
    EXPECT_TRUE (sub.getIsOff());
    EXPECT_TRUE (noise.getIsOff());
    EXPECT_TRUE (lfo.getIsOff());

    moveFromAnotherThread ({ { "subLevel", -6.0f }, { "noiseLevel", -3.0f }, { "lfo1Depth", 0.25f } });
    EXPECT_FALSE (sub.getIsOff());
    EXPECT_FALSE (noise.getIsOff());
    EXPECT_FALSE (lfo.getIsOff());

    // Switched off and on, each comes back to the value the host left.
    for (int click = 0; click < 2; ++click)
    {
        sub.togglePower();
        noise.togglePower();
        lfo.togglePower();
        deliver();
    }
    EXPECT_FLOAT_EQ (plainValue (processor, "subLevel"), -6.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "noiseLevel"), -3.0f);
    EXPECT_FLOAT_EQ (plainValue (processor, "lfo1Depth"), 0.25f);
}

TEST (AudibleSetting, KeepsOnlyWhatCouldBeHeard)
{
    AudibleSetting level (-60.0f, 0.0f);
    EXPECT_FLOAT_EQ (level.settingToRestore(), 0.0f) << "nothing heard yet: the fallback";
    // The limit itself still counts as audible: -12 and then -60 are kept, while the quieter
    // values and NaN leave -60 in place.
    for (float v : { -12.0f, -60.0f, -60.5f, -86.4f, -120.0f, std::numeric_limits<float>::quiet_NaN() })
        level.observe (v);
    EXPECT_FLOAT_EQ (level.settingToRestore(), -60.0f);

    QuarlowAudioProcessor processor;
    // Levels that start off fall back to 0 dB, a default that sounds is its own fallback.
    EXPECT_FLOAT_EQ (AudibleSetting::fallbackFor (processor.apvts.getParameter ("subLevel"), -60.0f, 0.0f), 0.0f);
    // 3 dB is passed as the fallback, so a result of 0 can only be the parameter's own default.
    EXPECT_FLOAT_EQ (AudibleSetting::fallbackFor (processor.apvts.getParameter ("osc1Level"), -60.0f, 3.0f), 0.0f);
    EXPECT_FLOAT_EQ (AudibleSetting::fallbackFor (processor.apvts.getParameter ("lfo1Depth"), 0.05f, 1.0f), 1.0f);
    // Without a parameter there is no default to consult, and the given fallback is used.
    EXPECT_FLOAT_EQ (AudibleSetting::fallbackFor (nullptr, 0.05f, 1.0f), 1.0f);
}

// A level or depth dragged all the way down passes through settings too quiet to hear, and each
// step of the drag reaches the card: switching on again brings back the last one that could be
// heard, on every source card alike.
TEST (SourceCards, SwitchingOnAfterADragToTheBottomBringsBackAnAudibleSetting)
{
    struct Case
    {
        const char* id;
        std::vector<float> drag;
        float expected;
    };
    // Levels count as audible from -60 dB and the depth from 0.05, so the sub returns to -58 and
    // the LFO to 0.06. The osc2 drag never reaches an audible level and gets the fallback, 0 dB.
    const Case cases[] = {
        { "subLevel", { -12.0f, -35.0f, -58.0f, -70.0f, -86.4f, -120.0f }, -58.0f },
        { "noiseLevel", { -20.0f, -61.0f, -89.0f, -90.0f }, -20.0f },
        { "osc1Level", { -6.0f, -44.0f, -75.0f, -89.9f, -90.0f }, -44.0f },
        { "osc2Level", { -70.0f, -90.0f }, 0.0f },
        { "lfo1Depth", { 0.6f, 0.3f, 0.06f, 0.02f, 0.004f, 0.0f }, 0.06f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        QuarlowAudioProcessor processor;
        const juce::String id (c.id);
        // Starting from off leaves the card nothing audible to remember, so whatever comes back
        // later is due to the drag or the fallback.
        setPlain (processor, c.id, id == "lfo1Depth" ? 0.0f : -90.0f);
        SubCard sub (processor);
        NoiseCard noise (processor);
        OscCard osc1 (processor, 1), osc2 (processor, 2);
        LfoCard lfo (processor.apvts, processor);
        // The sub card is the default, and the branches below point both functions at the card
        // whose parameter is dragged.
        std::function<void()> power = [&] { sub.togglePower(); };
        std::function<bool()> off = [&] { return sub.getIsOff(); };
        if (id == "noiseLevel")
            power = [&] { noise.togglePower(); }, off = [&] { return noise.getIsOff(); };
        else if (id == "osc1Level")
            power = [&] { osc1.togglePower(); }, off = [&] { return osc1.getIsOff(); };
        else if (id == "osc2Level")
            power = [&] { osc2.togglePower(); }, off = [&] { return osc2.getIsOff(); };
        else if (id == "lfo1Depth")
            power = [&] { lfo.togglePower(); }, off = [&] { return lfo.getIsOff(); };

        for (float v : c.drag)
        {
            setPlain (processor, c.id, v);
            // Delivered at each step, as in a real drag; delivering only at the end could hide the
            // quiet values in between from the card.
            deliver();
        }
        // An assert, because power toggles: from a card that is still on, it would switch off and
        // make the checks below meaningless.
        ASSERT_TRUE (off());
        power();
        deliver();
        EXPECT_FALSE (off());
        EXPECT_NEAR (plainValue (processor, c.id), c.expected, 1e-4f);

        // Off and on again from there: the same setting.
        power();
        // Switching off writes an inaudible value too, and it must not replace the remembered one.
        deliver();
        EXPECT_TRUE (off());
        power();
        deliver();
        EXPECT_NEAR (plainValue (processor, c.id), c.expected, 1e-4f);
    }
}

TEST (SubCard, StartingOffRestoresZeroDecibelsAndReadsOff)
{
    QuarlowAudioProcessor processor;
    setPlain (processor, "subLevel", -90.0f);
    SubCard card (processor);
    EXPECT_TRUE (card.getIsOff());
    // The sub's knob names the bottom of its range, whereas the noise card's shows the number.
    EXPECT_EQ (card.getLevelKnob().formatValue (-90.0), "OFF");
    card.togglePower();
    EXPECT_FLOAT_EQ (plainValue (processor, "subLevel"), 0.0f);
}

TEST (SourceCards, LayoutPlacesHeaderDropdownAndCentredKnobs)
{
    QuarlowAudioProcessor processor;
    SubCard card (processor);
    card.setSize (160, 320);
    // Right-aligned with an 8 px margin: 128 + 24 = 152 of 160.
    EXPECT_EQ (card.getPowerButton().getBounds(), juce::Rectangle<int> (128, 8, 24, 24));
    EXPECT_EQ (card.getTitleLabel().getBounds(), juce::Rectangle<int> (8, 8, 112, 24));
    EXPECT_EQ (card.getDropdown().getBounds(), juce::Rectangle<int> (8, 36, 144, 28));
    // Body 72..312 (240 px): 220 px of knobs centred, 10 px above.
    EXPECT_EQ (card.getLevelKnob().getBounds(), juce::Rectangle<int> (8, 82, 144, 108));
    EXPECT_EQ (card.getSecondKnob().getBounds(), juce::Rectangle<int> (8, 198, 144, 104));

    SubCard tiny (processor);
    // The two 8 px margins use up the whole width, so the dropdown must come out empty, not
    // negative.
    tiny.setSize (16, 200);
    EXPECT_TRUE (tiny.getDropdown().getBounds().isEmpty());
}
} // namespace
