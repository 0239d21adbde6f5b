// Noise that nobody hears lets its generators wait. Whatever makes it heard again (its knob, a
// route from a controller, a macro or an LFO partway through a block), it must be heard from
// that very sample on, on both shares of its routing, and differ per side as before; until then
// the voice gives exactly the samples of one whose noise stays off.
#include "VoiceTestRig.h"

#include "dsp/modulation/ModMatrixTypes.h"

#include <gtest/gtest.h>
#include <functional>

using namespace quarlow::test;
using namespace quarlow::dsp;

TEST (VoiceNoise, SilentNoiseIsHeardFromTheBlockThatTurnsItUp)
{
    struct Row
    {
        const char* name;
        std::function<void (VoiceRig&)> patch;
        std::function<void (VoiceRig&)> turnUp; // after silentSamples
        int silentSamples;
        int firstHeard; // counted from the end of the silent stretch
    };
    const auto none = [] (VoiceRig&) {};
    // The noise level set by a square LFO that starts low.
    const auto gatedByLfo = [] (VoiceRig& r)
    {
        r.squareLfo1FromBelow();
        r.route (2, sourceLfo1, destNoiseLevel, 1.0f, 3);
    };
    const auto setByRoute = [] (int source) { return [=] (VoiceRig& r) { r.route (2, source, destNoiseLevel, 1.0f, 3); }; };
    const Row rows[] = {
        { "knob, after the filter", [] (VoiceRig& r) { r.set ("noiseRouting", 1.0f); }, [] (VoiceRig& r) { r.set ("noiseLevel", -12.0f); }, 12388, 0 },
        { "knob, before the filter", [] (VoiceRig& r) { r.set ("noiseRouting", 0.0f); }, [] (VoiceRig& r) { r.set ("noiseLevel", -12.0f); }, 12388, 0 },
        { "mod wheel route", setByRoute (sourceModWheel), [] (VoiceRig& r) { r.engine().setModWheel (1.0f); }, 12388, 0 },
        { "macro route", setByRoute (sourceMacro1), [] (VoiceRig& r) { r.processor.setMacroValue (0, 1.0f, 1); }, 12388, 0 },
        { "lfo route, partway through a block", gatedByLfo, none, 2560, 107 },
    };

    constexpr int heardSamples = 9600;
    for (const auto& row : rows)
    {
        VoiceRig quiet, heard; // the noise stays off in the quiet one
        for (auto* rig : { &quiet, &heard })
        {
            rig->set ("osc1Level", -90.0f);
            rig->set ("noiseLevel", -90.0f);
        }
        row.patch (heard);
        for (auto* rig : { &quiet, &heard })
            rig->engine().noteOn (45, 1.0f, false);
        const auto before = heard.renderVoiceSamples (row.silentSamples);
        const auto reference = quiet.renderVoiceSamples (row.silentSamples);
        EXPECT_EQ (before.left, reference.left) << row.name;
        EXPECT_EQ (before.right, reference.right) << row.name;

        row.turnUp (heard);
        const auto after = heard.renderVoiceSamples (heardSamples);
        const auto stillQuiet = quiet.renderVoiceSamples (heardSamples);
        int firstHeard = -1;
        for (int i = 0; i < heardSamples && firstHeard < 0; ++i)
            if (after.left[(size_t) i] != stillQuiet.left[(size_t) i])
                firstHeard = i;
        EXPECT_NEAR (firstHeard, row.firstHeard, 1) << row.name;

        const auto leftTail = slice (after.left, 0.1, 0.2, heard.sampleRate);
        const auto rightTail = slice (after.right, 0.1, 0.2, heard.sampleRate);
        EXPECT_GT (rmsDb (leftTail), -40.0) << row.name;
        EXPECT_GT (rmsDb (rightTail), -40.0) << row.name;
        EXPECT_NE (leftTail, rightTail) << row.name << ": each side has noise of its own";
    }
}
