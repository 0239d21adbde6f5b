/*
 * Holds the texts of the choice parameters. A choice is addressed by its position in its list, and
 * ParameterLayout.cpp gives defaults as such positions, so inserting, removing or reordering
 * entries changes what an existing index means. New entries keep the old indices valid only at the
 * end of a list.
 */
#include "ParameterChoices.h"
#include "WaveInfo.h"

namespace quarlow::choices
{
// Shared by oscillator 1, oscillator 2 and the sub, so a change in makeWaveChoiceList reaches all
// three.
const juce::StringArray wave = makeWaveChoiceList();
const juce::StringArray detuneUnit { "ct", "hz" };
const juce::StringArray relation { "free", "linked", "clone" };
const juce::StringArray subMode { "sine", "pd" };
// The octave shift is the index minus 2: the sub's default index 1 reads "-1".
const juce::StringArray subOctaveShift { "-2", "-1", "0", "+1", "+2" };
const juce::StringArray octaveShift { "-2", "-1", "0", "+1", "+2" };
const juce::StringArray subRouting { "drive blend", "clean post" };
const juce::StringArray noiseColour { "white", "pink", "brown" };
const juce::StringArray oscMode { "mix", "ring" };
const juce::StringArray driveMode { "soft", "diode", "fold" };
const juce::StringArray drivePosition { "pre filter", "post filter" };
const juce::StringArray feedbackPosition { "pre drive", "post filter" };
const juce::StringArray filterModel { "ladder", "diode", "state", "phase" };
const juce::StringArray ampCurve { "lin", "log", "exp" };
const juce::StringArray phaseMode { "free", "1st", "per" };
const juce::StringArray stereoMode { "wide", "mono" };
const juce::StringArray lfoShape { "sine", "tri", "sqr", "s&h" };
const juce::StringArray lfoSync { "free", "sync" };
const juce::StringArray lfoRetrigger { "free", "retrig" };
// "follow" comes first, so the drive texts sit one place later than in driveMode: "soft" is 0
// there and 1 here.
const juce::StringArray bandMode { "follow", "soft", "diode", "fold" };
const juce::StringArray modFxMode { "chorus", "flanger", "phaser" };
const juce::StringArray delayMode { "stereo", "ping-pong" };
const juce::StringArray dither { "off", "tpdf" };
const juce::StringArray key { "c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b" };
const juce::StringArray scale { "chromatic", "major", "minor", "harm minor", "dorian", "phrygian",
                                "lydian", "mixolydian", "locrian", "pent major", "pent minor", "blues" };
const juce::StringArray performMode { "off", "sequencer", "arp" };
const juce::StringArray holdRelease { "stop", "finish loop", "latch" };
// Serves both the pattern division and the arp rate; their default index 4 is "1/16".
const juce::StringArray division { "1/4", "1/4t", "1/8", "1/8t", "1/16", "1/16t", "1/32" };
const juce::StringArray arpMode { "up", "down", "up-down", "random", "as played" };
const juce::StringArray matrixMode { "up", "down", "bidir", "abs" };
const juce::StringArray matrixCurve { "lin", "exp" };
// Index 1, "velocity", is the default source of matrix slot 1; the other slots start at 0, "off".
const juce::StringArray modSource { "off", "velocity", "key", "mod wheel", "aftertouch", "lfo 1",
                                    "dcw env osc 1", "dcw env osc 2", "filter env", "amp env",
                                    "note random", "smooth random", "beat phase",
                                    "macro 1", "macro 2", "macro 3", "macro 4" };
// The macro default routes in ParameterLayout.cpp are plain numbers into this list: 2 is "drive",
// 15 "filter env" and 30 "mbd mid". Index 0 must stay "off", since unassigned targets default to
// it.
const juce::StringArray modDestination {
    "off", "cutoff", "drive", "amp", "osc1 dcw", "osc2 dcw", "sub level", "pitch", "osc1 level",
    "osc2 level", "osc2 detune", "osc2 detune hz", "osc2 phase", "sub dcw", "resonance", "filter env",
    "drift", "lfo1 rate", "lfo1 depth", "output", "noise level", "osc1 pw", "osc2 pw", "pd morph",
    "reese beat", "reese spread", "phase mix", "phase notch", "feedback", "mbd low", "mbd mid",
    "mbd high", "modfx rate", "modfx depth", "eq notch hz", "osc1 dcw atk", "osc1 dcw dec",
    "osc1 dcw sus", "osc1 dcw rel", "osc2 dcw atk", "osc2 dcw dec", "osc2 dcw sus", "osc2 dcw rel",
    "amp atk", "amp dec", "amp sus", "amp rel", "filter atk", "filter dec", "filter sus", "filter rel",
    "macro 1", "macro 2", "macro 3", "macro 4", "osc1 semi", "osc1 fine", "osc2 semi", "osc2 fine"
};
} // namespace quarlow::choices
