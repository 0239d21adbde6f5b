// What a control armed for MIDI learn shows on screen, driven through the display server: the
// feedback shows at the ends of the range too (a knob at its minimum has no value arc to pulse),
// from the "MIDI learn" item until Escape, which cancels the learning. Skipped without a display.
// With QUARLOW_SNAPSHOT_DIR set, the armed controls are also written there to look at.
#include "ui/display/EditorUnderInput.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesFor;
using quarlow::test::pumpMessagesUntil;
using tessik::widgets::Knob;
using tessik::widgets::ScrubField;

class LearnFeedback : public quarlow::test::EditorUnderInput
{
protected:
    // The knob or field wired to the parameter, and whether it shows learning now.
    juce::Component* controlFor (const juce::String& id)
    {
        if (auto* knob = showingKnobFor (id))
            return knob;
        return showingFieldFor (id);
    }

    static bool showsLearning (juce::Component& control)
    {
        if (auto* knob = dynamic_cast<Knob*> (&control))
            return knob->isMidiLearnActive();
        if (auto* field = dynamic_cast<ScrubField*> (&control))
            return field->isMidiLearnActive();
        return false;
    }

    juce::Image grab (juce::Component& control) { return input.grab (control.localAreaToGlobal (control.getLocalBounds())); }

    // Frames of the control a tenth of a second apart.
    std::vector<juce::Image> frames (juce::Component& control, int count)
    {
        std::vector<juce::Image> taken;
        for (int i = 0; i < count; ++i)
        {
            pumpMessagesFor (100); // the animation's clock runs between the frames taken
            taken.push_back (grab (control));
        }
        return taken;
    }

    // Waits, up to 3 s, until two frames a tenth of a second apart agree: a loaded machine (the
    // checking builds on two cores) may take longer than a frame to put a change on screen.
    void waitForAStillFrame (juce::Component& control)
    {
        for (int i = 0; i < 30; ++i)
        {
            const auto before = grab (control);
            pumpMessagesFor (100);
            if (quarlow::test::imagesEqual (before, grab (control)))
                return;
        }
    }

    static bool allEqual (const std::vector<juce::Image>& images)
    {
        for (const auto& image : images)
            if (! quarlow::test::imagesEqual (image, images.front()))
                return false;
        return true;
    }
};

TEST_F (LearnFeedback, AnArmedControlShowsItAtEitherEndOfItsRangeUntilEscapeCancels)
{
    struct Case
    {
        const char* name;
        const char* id;
        float plain;
    };
    const Case cases[] = {
        { "drive knob at its minimum", "drive", 0.0f },
        { "cutoff knob at its maximum", "filterCutoff", 20000.0f },
        { "amp attack field at its minimum", "ampAttack", 0.0f },
        { "amp release field at its maximum", "ampRelease", 20.0f },
        { "drive mix knob, which no route reaches, at its maximum", "driveMix", 1.0f },
        { "lfo 1 phase field, which no route reaches, at its minimum", "lfo1Phase", -180.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        setPlain (c.id, c.plain); // clamped to the range
        auto* control = controlFor (c.id);
        ASSERT_NE (control, nullptr);

        input.click (DisplayServerInput::centreOf (*control), 3);
        ASSERT_TRUE (input.chooseMenuItem ("MIDI learn"));

        pumpMessagesUntil ([] { return ! DisplayServerInput::anyMenuOpen(); });
        ASSERT_TRUE (processor.isMidiLearnArmedFor (c.id));
        restPointer();

        EXPECT_TRUE (showsLearning (*control));
        const auto armed = frames (*control, 6);
        EXPECT_FALSE (allEqual (armed)) << "nothing pulses over 0.6 s";

        input.key (juce::KeyPress::escapeKey);
        EXPECT_FALSE (processor.isMidiLearnArmedFor (c.id)) << "Escape left the learning armed";
        EXPECT_FALSE (showsLearning (*control));
        waitForAStillFrame (*control);
        const auto disarmed = frames (*control, 3);
        EXPECT_TRUE (allEqual (disarmed)) << "the control pulses on";
        for (size_t i = 0; i < armed.size(); ++i)
            EXPECT_FALSE (quarlow::test::imagesEqual (armed[i], disarmed.front())) << "armed frame " << i << " shows no learning";
    }
}

// Escape is the learning's only while nothing else takes it: typing open on a control keeps it,
// and the learning stays armed until a second Escape.
TEST_F (LearnFeedback, EscapeInOpenTypingClosesTheTypingFirst)
{
    auto* control = controlFor ("drive");
    ASSERT_NE (control, nullptr);
    auto& knob = dynamic_cast<Knob&> (*control);
    processor.beginMidiLearn ("filterCutoff");
    ASSERT_TRUE (pumpMessagesUntil ([this] { return dynamic_cast<Knob&> (*controlFor ("filterCutoff")).isMidiLearnActive(); }));

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! knob.getValueTextBounds().isEmpty(); }));
    input.doubleClick (DisplayServerInput::onScreen (knob, knob.getValueTextBounds().getCentre()));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return knob.getInlineEditor() != nullptr; }));
    input.key (juce::KeyPress::escapeKey);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return knob.getInlineEditor() == nullptr; }));
    EXPECT_TRUE (processor.isMidiLearnArmedFor ("filterCutoff")) << "the typing's Escape cancelled the learning";

    input.key (juce::KeyPress::escapeKey);
    EXPECT_FALSE (processor.isMidiLearnArmedFor ("filterCutoff"));
}

TEST_F (LearnFeedback, SnapshotsOfArmedControlsAtTheirEndsInEachLookAndScale)
{
    const char* folder = std::getenv ("QUARLOW_SNAPSHOT_DIR");
    if (folder == nullptr)
        GTEST_SKIP() << "set QUARLOW_SNAPSHOT_DIR to write the snapshots";
    const juce::File dir (folder);
    dir.createDirectory();
    restPointer();

    struct Shot
    {
        const char* name;
        const char* id;
        float plain;
    };
    const Shot shots[] = { { "drive-min", "drive", 0.0f },       { "drive-max", "drive", 24.0f },
                           { "attack-min", "ampAttack", 0.0f }, { "release-max", "ampRelease", 20.0f } };
    for (const char* look : { "dark", "light" })
    {
        editor->getSettingsPanel().onAppearanceModeChosen (look);
        for (const float scale : { 0.75f, 1.5f })
        {
            editor->setDisplayScale (scale);
            for (const auto& shot : shots)
            {
                setPlain (shot.id, shot.plain);
                processor.beginMidiLearn (shot.id);
                auto* control = controlFor (shot.id);
                ASSERT_NE (control, nullptr);
                ASSERT_TRUE (pumpMessagesUntil ([&] { return showsLearning (*control); }));
                pumpMessagesFor (300); // the pulse runs on a while: the picture shows it part way, not a check
                const auto area = editor->getLocalArea (control, control->getLocalBounds()).expanded (juce::roundToInt (40 * scale));
                const auto image = editor->createComponentSnapshot (area.getIntersection (editor->getLocalBounds()), true, 1.0f);
                auto file = dir.getChildFile (juce::String ("learn-") + shot.name + "-" + look + "-" + juce::String (scale, 2) + ".png");
                file.deleteFile();
                juce::FileOutputStream out (file);
                ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
            }
            processor.cancelMidiLearn();
        }
    }
}
} // namespace
