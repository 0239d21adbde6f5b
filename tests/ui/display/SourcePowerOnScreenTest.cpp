// The Sound page's power switches used as a musician uses them, in an open editor: a level or
// depth dragged all the way down, then the power clicked, gives a sound again. Skipped without
// $DISPLAY.
#include "EditorOnDesktop.h"
#include "ui/ComponentSearch.h"
#include "ui/widgets/AudibleSetting.h"
#include "ui/widgets/LfoCard.h"
#include "ui/widgets/OscCard.h"
#include "ui/widgets/SubCard.h"

#include <stdexcept>

namespace
{
using namespace quarlow::ui::widgets;

class SourcePowerOnScreen : public quarlow::test::EditorOnDesktop
{
protected:
    float value (const char* id) { return processor.apvts.getRawParameterValue (id)->load(); }

    void set (const char* id, float plain)
    {
        auto* p = processor.apvts.getParameter (id);
        p->setValueNotifyingHost (p->convertTo0to1 (plain));
    }

    // The page's card of that type (with that accessible title, when given).
    template <typename Card>
    Card& card (const juce::String& title = {})
    {
        for (auto* c : quarlow::test::findAll<Card> (*page (quarlow::ui::pageSound)))
            if (title.isEmpty() || c->getTitle() == title)
                return *c;
        throw std::runtime_error ("no such card");
    }

    // A knob turned down: pressed on its dial and dragged down and to the left well past its end.
    void turnDown (tessik::widgets::Knob& knob)
    {
        const float d = juce::jmin ((float) knob.getWidth(), (float) knob.getHeight(), 44.0f);
        const juce::Point<float> dial ((float) knob.getWidth() * 0.5f, d * 0.5f);
        user.drag (knob, dial, dial + juce::Point<float> (-160.0f, 160.0f), 16);
    }

    // A field pulled down in quick strokes, as far as it goes.
    void pullDown (juce::Component& field)
    {
        const auto centre = field.getLocalBounds().toFloat().getCentre();
        for (int stroke = 0; stroke < 6; ++stroke)
            user.drag (field, centre, centre + juce::Point<float> (0.0f, 100.0f), 1);
    }

    // The power clicked until the card is on; the setting it then holds.
    template <typename Card>
    void switchOn (Card& c)
    {
        for (int click = 0; click < 2 && c.getIsOff(); ++click)
        {
            user.click (c.getPowerButton());
            quarlow::test::pumpMessagesUntil ([&c] { return ! c.getIsOff(); });
        }
        EXPECT_FALSE (c.getIsOff());
    }
};

TEST_F (SourcePowerOnScreen, SubOscillatorAndLfoComeBackAudibleAfterADragToTheBottom)
{
    set ("subLevel", -6.0f);
    set ("osc1Level", -3.0f);
    set ("lfo1Depth", 0.5f);
    ASSERT_TRUE (page (quarlow::ui::pageSound)->isShowing());
    auto& sub = card<SubCard>();
    auto& osc = card<OscCard> ("Oscillator A panel");
    auto& lfo = card<LfoCard>();
    const auto allOff = [&] { return sub.getIsOff() && osc.getIsOff() && lfo.getIsOff(); };
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return ! sub.getIsOff() && ! osc.getIsOff() && ! lfo.getIsOff(); }));

    turnDown (sub.getLevelKnob());
    turnDown (osc.getLevelKnob());
    pullDown (lfo.getDepthField());
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil (allOff));
    EXPECT_LE (value ("subLevel"), -90.0f);
    EXPECT_LE (value ("osc1Level"), -90.0f);
    EXPECT_LE (value ("lfo1Depth"), 0.0f);
    EXPECT_TRUE (sub.getIsOff());
    EXPECT_TRUE (osc.getIsOff());
    EXPECT_TRUE (lfo.getIsOff());

    // Off already: a click switches each on again, and off and on once more gives the same.
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (round);
        switchOn (sub);
        switchOn (osc);
        switchOn (lfo);
        EXPECT_GE (value ("subLevel"), audibleSourceLevelDb);
        EXPECT_LE (value ("subLevel"), -6.0f + 0.01f);
        EXPECT_GE (value ("osc1Level"), audibleSourceLevelDb);
        EXPECT_LE (value ("osc1Level"), -3.0f + 0.01f);
        EXPECT_GE (value ("lfo1Depth"), audibleLfoDepth);
        EXPECT_LE (value ("lfo1Depth"), 0.5f + 0.001f);

        for (juce::Button* power : { (juce::Button*) &sub.getPowerButton(), &osc.getPowerButton(), (juce::Button*) &lfo.getPowerButton() })
            user.click (*power);
        EXPECT_TRUE (quarlow::test::pumpMessagesUntil (allOff));
        EXPECT_TRUE (sub.getIsOff());
        EXPECT_TRUE (osc.getIsOff());
        EXPECT_TRUE (lfo.getIsOff());
    }
}
} // namespace
