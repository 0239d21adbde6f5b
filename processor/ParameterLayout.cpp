/*
 * Builds the full list of plug-in parameters with their ids, names, ranges and defaults.
 * createParameterLayout owns a vector, and a Builder appends to it while the add functions run one
 * after another, so the order of those calls and of the lines within them is the order of the
 * parameters. Choice defaults are positions in the lists of ParameterChoices.cpp. The macro and
 * matrix ids are assembled in loops from numbers that count from 1.
 */
#include "ParameterLayout.h"
#include "ParameterChoices.h"
#include "ParameterText.h"

#include <cmath>
#include <memory>
#include <vector>

namespace quarlow
{
namespace
{
// Thin wrappers over the framework's parameter classes that install the synth's own text
// conversions and attributes; they change nothing else.
class P final : public juce::AudioParameterFloat
{
public:
    // The text rules receive the same id, name and range as the parameter itself, so changing an
    // id or range here also changes what floatAttrsFor is given.
    P (const juce::ParameterID& id, const juce::String& displayName, juce::NormalisableRange<float> valueRange,
       float defaultValue)
        : juce::AudioParameterFloat (id, displayName, valueRange, defaultValue,
                                     paramtext::floatAttrsFor (id.getParamID(), displayName, valueRange))
    {
    }
    ~P() override = default;
};

class C final : public juce::AudioParameterChoice
{
public:
    // One list feeds both the parameter and its text conversion, which keeps indices and texts in
    // step.
    C (const juce::ParameterID& id, const juce::String& displayName, const juce::StringArray& choiceTexts,
       int defaultIndex)
        : juce::AudioParameterChoice (id, displayName, choiceTexts, defaultIndex, paramtext::choiceAttrsFor (choiceTexts))
    {
    }
    ~C() override = default;
};

class B final : public juce::AudioParameterBool
{
public:
    B (const juce::ParameterID& id, const juce::String& displayName, bool defaultValue)
        : juce::AudioParameterBool (id, displayName, defaultValue, paramtext::boolAttrs())
    {
    }
    ~B() override = default;
};

using ParameterList = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

// Interval 0 leaves values continuous, and skew 1 maps the control evenly over the range.
juce::NormalisableRange<float> linear (float start, float end) { return { start, end, 0.0f, 1.0f, false }; }
// Interval 1 snaps to whole steps counted from start, so whole-number ends give whole-number
// values.
juce::NormalisableRange<float> stepped (float start, float end) { return { start, end, 1.0f, 1.0f, false }; }

// Appends parameters in call order. It keeps only a reference, so the list must outlive it.
class Builder
{
public:
    explicit Builder (ParameterList& listToFill) : list (listToFill) {}

    // JUCE uses the version hint to keep Audio Unit parameter order stable when parameters are
    // added later. Everything here has hint 1 except the four macro values, which pass 2.
    void real (const juce::String& id, const juce::String& name, juce::NormalisableRange<float> range,
               float defaultValue, int versionHint = 1)
    {
        list.push_back (std::make_unique<P> (juce::ParameterID { id, versionHint }, name, range, defaultValue));
    }

    void choice (const juce::String& id, const juce::String& name, const juce::StringArray& choices, int defaultIndex)
    {
        list.push_back (std::make_unique<C> (juce::ParameterID { id, 1 }, name, choices, defaultIndex));
    }

    void toggle (const juce::String& id, const juce::String& name, bool defaultValue)
    {
        list.push_back (std::make_unique<B> (juce::ParameterID { id, 1 }, name, defaultValue));
    }

    // Adds four parameters in a row, building each id from the prefix: "osc1Dcw" gives
    // "osc1DcwAttack" through "osc1DcwRelease". The suffixes are part of the ids, so changing one
    // renames the parameter in every group.
    void adsrGroup (const juce::String& idPrefix, const juce::String& namePrefix,
                    float attack, float decay, float sustain, float release)
    {
        // The times start at 0.001 rather than 0, which lets skewedRange compute its skew;
        // mid-travel is about 0.089.
        real (idPrefix + "Attack", namePrefix + " attack", skewedRange (0.001f, 8.0f), attack);
        real (idPrefix + "Decay", namePrefix + " decay", skewedRange (0.001f, 8.0f), decay);
        real (idPrefix + "Sustain", namePrefix + " sustain", linear (0.0f, 1.0f), sustain);
        real (idPrefix + "Release", namePrefix + " release", skewedRange (0.001f, 8.0f), release);
    }

private:
    ParameterList& list;
};

// Comes first, so "osc1Wave" is the first parameter of the layout.
void addOscillatorsAndSources (Builder& b)
{
    using namespace choices;
    b.choice ("osc1Wave", "osc 1 wave", wave, 0);
    b.real ("osc1DcwDepth", "osc 1 dcw", linear (0, 1), 0.0f);
    b.adsrGroup ("osc1Dcw", "osc 1 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    b.real ("osc1Level", "osc 1 level", linear (-90, 6), 0.0f);
    b.real ("osc1PulseWidth", "osc 1 pw", linear (0.05f, 0.95f), 0.5f);
    b.real ("osc1Semitone", "osc 1 semitone", stepped (-24, 24), 0.0f);
    b.real ("osc1Fine", "osc 1 fine", stepped (-50, 50), 0.0f);
    b.toggle ("syncOsc1", "osc 1 sync", false);

    b.choice ("osc2Wave", "osc 2 wave", wave, 0);
    b.real ("osc2DcwDepth", "osc 2 dcw", linear (0, 1), 0.0f);
    b.adsrGroup ("osc2Dcw", "osc 2 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    // Starts at the bottom of its range, whereas oscillator 1 starts at 0.
    b.real ("osc2Level", "osc 2 level", linear (-90, 6), -90.0f);
    b.real ("osc2Detune", "osc 2 detune", linear (-100, 100), 0.0f);
    b.real ("osc2DetuneHz", "osc 2 detune hz", linear (-20, 20), 0.0f);
    b.choice ("detuneMode", "detune mode", detuneUnit, 0);
    b.real ("osc2PhaseOffset", "osc 2 phase", linear (-180, 180), 0.0f);
    b.real ("osc2PulseWidth", "osc 2 pw", linear (0.05f, 0.95f), 0.5f);
    b.real ("osc2Semitone", "osc 2 semitone", stepped (-24, 24), 0.0f);
    b.real ("osc2Fine", "osc 2 fine", stepped (-50, 50), 0.0f);
    b.toggle ("syncOsc2", "osc 2 sync", false);

    b.choice ("oscRelation", "osc relation", relation, 0);
    b.real ("oscDrift", "drift", linear (0, 1), 0.0f);
    b.choice ("subMode", "sub mode", subMode, 0);
    b.choice ("subWave", "sub wave", wave, 0);
    // Index 1 is "-1", so the sub starts one octave down.
    b.choice ("subOctave", "sub octave", subOctaveShift, 1);
    b.real ("subSemitone", "sub semitone", stepped (-12, 12), 0.0f);
    b.real ("subFine", "sub fine", stepped (-50, 50), 0.0f);
    b.real ("subDcwDepth", "sub dcw", linear (0, 1), 0.0f);
    // The floor is -120 here, so the default of -90 is not the lowest value, unlike for oscillator
    // 2 and the noise.
    b.real ("subLevel", "sub", linear (-120, 0), -90.0f);
    b.real ("subDriveSend", "sub drive send", linear (0, 1), 1.0f);
    b.choice ("subRouting", "sub routing", subRouting, 0);
    b.real ("noiseLevel", "noise level", linear (-90, 0), -90.0f);
    b.choice ("noiseColour", "noise colour", noiseColour, 0);
    b.real ("noiseRouting", "noise routing", linear (0, 1), 0.0f);
    // Uses a fixed skew of 0.25 instead of skewedRange: mid-travel is 20 + 7980 * 0.5^4, about
    // 519, where skewedRange would give 400.
    b.real ("noiseHpf", "noise hpf", { 20.0f, 8000.0f, 0.0f, 0.25f, false }, 20.0f);
    b.choice ("mode", "mode", oscMode, 0);
}

void addDriveFilterAndEnvelopes (Builder& b)
{
    using namespace choices;
    b.real ("driveMix", "drive mix", linear (0, 1), 1.0f);
    b.real ("drive", "drive", linear (0, 24), 0.0f);
    // The bytes are the UTF-8 form of a right arrow, hence CharPointer_UTF8. The literal is split
    // because a hex escape takes in every hex digit that follows: the "d" of "drive" would join
    // \x92. The "f" of "filter" and the "a" of "amp" need the same split below.
    b.real ("velToDrive", juce::CharPointer_UTF8 ("vel\xe2\x86\x92" "drive"), linear (0, 1), 0.0f);
    b.real ("driveGain", "drive makeup", linear (-12, 24), 0.0f);
    b.toggle ("driveAutoMakeup", "auto makeup", false);
    b.choice ("driveMode", "drive mode", driveMode, 0);
    b.choice ("drivePosition", "drive position", drivePosition, 0);
    b.real ("feedbackAmount", "feedback", linear (0, 1), 0.0f);
    b.real ("feedbackTone", "feedback tone", skewedRange (80, 12000), 2500.0f);
    b.choice ("feedbackPosition", "feedback position", feedbackPosition, 0);

    b.toggle ("filterEnabled", "filter enabled", true);
    // The default is the top of the range; mid-travel is about 632.
    b.real ("filterCutoff", "cutoff", skewedRange (20, 20000), 20000.0f);
    b.real ("filterReso", "resonance", linear (0, 1), 0.0f);
    b.real ("filterEnvAmount", "env amount", linear (-48, 48), 0.0f);
    b.real ("velToFilterEnv", juce::CharPointer_UTF8 ("vel\xe2\x86\x92" "filter"), linear (0, 1), 0.0f);
    b.choice ("filterModel", "filter model", filterModel, 0);
    b.real ("phaseMix", "phase mix", linear (0, 1), 0.5f);
    b.real ("phaseStereo", "phase stereo", linear (0, 1), 0.0f);
    b.real ("phaseNotch", "phase notch", linear (0, 1), 1.0f);
    // Both groups share the ranges set in adsrGroup and differ only in defaults, such as a sustain
    // of 0.6 here and 1.0 for amp.
    b.adsrGroup ("filter", "filter", 0.005f, 0.5f, 0.6f, 0.3f);
    b.adsrGroup ("amp", "amp", 0.005f, 0.1f, 1.0f, 0.2f);
    b.real ("velToAmpEnv", juce::CharPointer_UTF8 ("vel\xe2\x86\x92" "amp"), linear (0, 1), 0.0f);
    b.choice ("ampEnvCurve", "amp env curve", ampCurve, 0);
}

void addVoiceAndLfo (Builder& b)
{
    using namespace choices;
    // A range from 0 has no usable geometric mean, so skewedRange falls back to skew 0.4, which
    // puts mid-travel at about 0.35.
    b.real ("glideTime", "glide", skewedRange (0, 2), 0.0f);
    b.toggle ("legato", "legato", false);
    // Index 2 is "per"; the stereo default below, index 1, is "mono".
    b.choice ("phaseMode", "phase", phaseMode, 2);
    b.choice ("stereoMode", "stereo", stereoMode, 1);
    b.real ("stereoWidth", "stereo width", linear (0, 1), 0.0f);
    // Index 2 is "0", no shift.
    b.choice ("octave", "octave", octaveShift, 2);
    b.real ("reeseBeat", "beat", linear (0, 20), 0.0f);
    b.real ("reeseSpread", "spread", linear (0, 1), 0.0f);
    b.toggle ("reeseLock", "lock", false);
    b.real ("pdMorphAmount", "pd morph", linear (0, 1), 0.0f);
    b.toggle ("monoLowEnabled", "mono low", true);
    b.real ("monoLowFreq", "mono low freq", skewedRange (40, 300), 120.0f);
    b.real ("outputGain", "output", linear (-60, 6), -6.0f);

    b.real ("lfo1Rate", "lfo 1 rate", skewedRange (0.05f, 20), 1.0f);
    b.real ("lfo1Depth", "lfo 1 depth", linear (0, 1), 0.0f);
    b.choice ("lfo1Shape", "lfo 1 shape", lfoShape, 0);
    b.choice ("lfo1Sync", "lfo 1 sync", lfoSync, 0);
    b.real ("lfoSyncBpm", "sync bpm", linear (40, 240), 120.0f);
    b.real ("lfo1Phase", "lfo 1 phase", linear (-180, 180), 0.0f);
    b.choice ("lfo1Retrig", "lfo 1 retrig", lfoRetrigger, 0);
}

void addVoiceEffects (Builder& b)
{
    using namespace choices;
    b.toggle ("mbdEnable", "mb drive on", false);
    b.real ("mbdMix", "mb drive mix", linear (0, 1), 1.0f);
    b.real ("mbdLowAmount", "mb low", linear (0, 24), 0.0f);
    b.real ("mbdMidAmount", "mb mid", linear (0, 24), 0.0f);
    b.real ("mbdHighAmount", "mb high", linear (0, 24), 0.0f);
    // The two crossover ranges do not overlap: the low one ends at 600 and the high one starts at
    // 800, so no pair of settings can cross.
    b.real ("mbdLowCross", "mb low xover", skewedRange (60, 600), 200.0f);
    b.real ("mbdHighCross", "mb high xover", skewedRange (800, 8000), 2200.0f);
    // Index 0 is "follow", the entry that driveMode lacks.
    b.choice ("mbdLowMode", "mb low mode", bandMode, 0);
    b.choice ("mbdMidMode", "mb mid mode", bandMode, 0);
    b.choice ("mbdHighMode", "mb high mode", bandMode, 0);

    b.toggle ("modFxEnable", "mod fx on", false);
    b.choice ("modFxMode", "mod fx mode", modFxMode, 0);
    b.real ("modFxRate", "mod fx rate", skewedRange (0.05f, 8), 0.6f);
    b.real ("modFxDepth", "mod fx depth", linear (0, 1), 0.5f);
    // Ends at 0.95, short of unity, as do the delay feedback and the reverb decay.
    b.real ("modFxFeedback", "mod fx fdbk", linear (0, 0.95f), 0.0f);
    b.real ("modFxMix", "mod fx mix", linear (0, 1), 0.5f);

    b.toggle ("postEqEnable", "post eq on", false);
    b.real ("postEqTilt", "tilt", linear (-12, 12), 0.0f);
    b.real ("postEqNotchHz", "notch hz", skewedRange (80, 8000), 800.0f);
    b.real ("postEqNotchDepth", "notch depth", linear (0, 1), 0.0f);
}

// The three enable toggles default to off while the mixes start above 0, so each effect has a wet
// share set before it is switched on.
void addMasterEffects (Builder& b)
{
    using namespace choices;
    b.toggle ("delayEnable", "delay on", false);
    b.choice ("delayPingPong", "delay mode", delayMode, 0);
    b.real ("delayTimeMs", "delay time", skewedRange (1, 1500), 250.0f);
    b.real ("delayFeedback", "delay fdbk", linear (0, 0.95f), 0.4f);
    b.real ("delayTone", "delay tone", skewedRange (200, 20000), 6000.0f);
    b.real ("delayMix", "delay mix", linear (0, 1), 0.3f);

    b.toggle ("reverbEnable", "reverb on", false);
    b.real ("reverbPredelayMs", "reverb predelay", linear (0, 200), 10.0f);
    b.real ("reverbBandwidth", "reverb bandwidth", linear (0, 1), 0.7f);
    b.real ("reverbDecay", "reverb decay", linear (0, 0.95f), 0.6f);
    b.real ("reverbDamping", "reverb damping", linear (0, 1), 0.4f);
    b.real ("reverbMix", "reverb mix", linear (0, 1), 0.25f);

    b.toggle ("crushEnable", "crush on", false);
    b.real ("crushBits", "crush bits", linear (4, 16), 12.0f);
    b.real ("crushRateHz", "crush rate", skewedRange (100, 96000), 22050.0f);
    b.real ("crushJitter", "crush jitter", linear (0, 1), 0.0f);
    b.choice ("crushDither", "crush dither", dither, 0);
    b.real ("crushMix", "crush mix", linear (0, 1), 0.5f);
}

void addPerformance (Builder& b)
{
    using namespace choices;
    b.choice ("keyRoot", "key", key, 0);
    b.choice ("keyScale", "scale", scale, 0);
    b.choice ("performMode", "perform mode", performMode, 0);
    b.choice ("holdReleaseMode", "hold release", holdRelease, 0);
    b.toggle ("seqRetrigger", "seq retrigger", false);
    // Stepped, so the root is a whole number from 0 to 127.
    b.real ("patternRoot", "pattern root", stepped (0, 127), 60.0f);
    b.choice ("patternSyncDiv", "pattern division", division, 4);
    b.choice ("arpMode", "arp mode", arpMode, 0);
    b.choice ("arpRate", "arp rate", division, 4);
    b.real ("arpOctaves", "arp octaves", stepped (1, 4), 1.0f);
    b.real ("arpGate", "arp gate", linear (0.05f, 1), 0.5f);
    b.real ("arpSwing", "arp swing", linear (0, 0.75f), 0.0f);
}

// One default target of a macro. Targets count from 1 in the ids but from 0 in the table, so macro
// 1, target 1 is the entry { 2, 0.35f }: "drive" at depth 0.35.
struct DefaultRoute
{
    // Position in choices::modDestination, where 0 is "off".
    int destination;
    // Must lie in -1 to 1, the range of the depth parameters; a negative depth, such as macro 3 on
    // "cutoff", is allowed.
    float depth;
};

// Targets 1 to 4 of each macro; targets 5 to 8 start off.
constexpr DefaultRoute macroDefaultRoutes[4][4] = {
    { { 2, 0.35f }, { 15, 0.25f }, { 14, 0.18f }, { 30, 0.22f } },
    { { 16, 0.4f }, { 18, 0.25f }, { 17, 0.2f }, { 33, 0.22f } },
    { { 1, -0.4f }, { 6, 0.35f }, { 13, 0.2f }, { 29, 0.22f } },
    { { 20, 0.55f }, { 1, 0.18f }, { 4, 0.14f }, { 34, 0.18f } },
};

// Adds 220 parameters: 4 macro values, 8 slots of 3 + 2 * 8 = 19, and 4 * 16 macro targets. This
// is the order in which forEachFamilyMember visits the families, so a change to one needs the same
// change in the other.
void addMacrosAndMatrix (Builder& b)
{
    using namespace choices;
    for (int n = 1; n <= 4; ++n)
        b.real ("macro" + juce::String (n) + "Value", "macro " + juce::String (n) + " value", linear (0, 1), 0.0f, 2);

    for (int n = 1; n <= 8; ++n)
    {
        const auto slot = juce::String (n);
        // Only slot 1 starts with a source, "velocity".
        b.choice ("mod" + slot + "Source", "mod " + slot + " src", modSource, n == 1 ? 1 : 0);
        b.choice ("matrix" + slot + "Mode", "mod " + slot + " mode", matrixMode, 0);
        b.choice ("matrix" + slot + "Curve", "mod " + slot + " curve", matrixCurve, 0);
        for (int m = 1; m <= 8; ++m)
        {
            const auto target = juce::String (m);
            // Together with slot 1's source this makes the one matrix route of a fresh sound:
            // velocity to "amp" (index 3) at depth 0.5.
            const bool velocityToAmp = (n == 1 && m == 1);
            b.choice ("mod" + slot + "Target" + target + "Dest", "mod " + slot + " target " + target + " dst",
                      modDestination, velocityToAmp ? 3 : 0);
            b.real ("mod" + slot + "Target" + target + "Depth", "mod " + slot + " target " + target + " depth",
                    linear (-1, 1), velocityToAmp ? 0.5f : 0.0f);
        }
    }

    for (int k = 1; k <= 4; ++k)
    {
        const auto macro = juce::String (k);
        for (int l = 1; l <= 8; ++l)
        {
            const auto target = juce::String (l);
            // The table has four columns, so the test on l must come before the lookup; targets 5
            // to 8 get "off" and depth 0.
            const auto route = l <= 4 ? macroDefaultRoutes[k - 1][l - 1] : DefaultRoute { 0, 0.0f };
            b.choice ("macro" + macro + "Target" + target + "Dest", "macro " + macro + " target " + target + " dst",
                      modDestination, route.destination);
            b.real ("macro" + macro + "Target" + target + "Depth", "macro " + macro + " target " + target + " depth",
                    linear (-1, 1), route.depth);
        }
    }
}

// Follows the macro and matrix families, so these four end the list.
void addOutputStage (Builder& b)
{
    b.toggle ("limiterEnable", "limiter on", true);
    b.real ("limiterCeilingDb", "limiter ceiling", linear (-12, 0), -0.3f);
    b.real ("limiterReleaseMs", "limiter release", linear (10, 500), 80.0f);
    b.real ("character", "character", linear (0, 1), 0.35f);
}
} // namespace

// Makes a continuous range whose mid-travel is the geometric mean of its ends. JUCE maps a
// position p to start + (end - start) * p^(1 / skew), and the skew is solved for p = 0.5. For 20
// to 20000 the mean is about 632 and the skew about 0.199. The ends must differ, or the division
// has no meaning.
juce::NormalisableRange<float> skewedRange (float start, float end)
{
    // Kept when an end is 0 or below, where the formula would take the logarithm of 0 or the root
    // of a negative product; mid-travel is then about 18 percent of the way up.
    float skew = 0.4f;
    if (start > 0.0f && end > 0.0f)
        skew = std::log (0.5f) / std::log ((std::sqrt (start * end) - start) / (end - start));
    return { start, end, 0.0f, skew, false };
}

juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout()
{
    ParameterList parameters;
    parameters.reserve (numParameters);
    // Declared after the list it refers to, and used only while that list is alive.
    Builder builder (parameters);

    addOscillatorsAndSources (builder);
    addDriveFilterAndEnvelopes (builder);
    addVoiceAndLfo (builder);
    addVoiceEffects (builder);
    addMasterEffects (builder);
    addPerformance (builder);
    addMacrosAndMatrix (builder);
    addOutputStage (builder);

    // Catches a parameter added or dropped without updating the count, though only in debug
    // builds.
    jassert (parameters.size() == numParameters);
    // The layout takes over ownership of the parameters; the local vector is left with empty
    // pointers.
    return { parameters.begin(), parameters.end() };
}
} // namespace quarlow
