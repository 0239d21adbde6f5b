/*
 * Builds the choice lists once, during static initialisation, and hands them out by enumerator
 * through listFor. All but the wave list take their texts from the parameter table. Static
 * initialisers in other source files must not read these lists, because the order between files is
 * not fixed and a list may not be constructed yet. A new list needs its declaration in the header,
 * a definition here and a case in listFor.
 */
#include "ParameterChoices.h"
#include "WaveInfo.h"

namespace quarlow::choices
{
namespace
{
// Keeps the table's order, because a text's position is the index that sounds store. The bytes are
// read explicitly as UTF-8, since a juce::String made from a plain char pointer expects ASCII.
juce::StringArray textsOf (params::List list)
{
    juce::StringArray texts;
    for (const auto* text : params::choiceTexts (list))
        texts.add (juce::String (juce::CharPointer_UTF8 (text)));
    return texts;
}
} // namespace

// The one list taken from the wave table instead: its entries are the wave ids, so index 0 reads
// saw and index 4 reads halfsine.
const juce::StringArray wave = makeWaveChoiceList();
// From here on each constant takes the enumerator of its own name. A mismatched pair would still
// compile and give a parameter another list's texts.
const juce::StringArray detuneUnit = textsOf (params::List::detuneUnit);
const juce::StringArray relation = textsOf (params::List::relation);
const juce::StringArray subMode = textsOf (params::List::subMode);
const juce::StringArray subOctaveShift = textsOf (params::List::subOctaveShift);
const juce::StringArray octaveShift = textsOf (params::List::octaveShift);
const juce::StringArray subRouting = textsOf (params::List::subRouting);
const juce::StringArray noiseColour = textsOf (params::List::noiseColour);
const juce::StringArray oscMode = textsOf (params::List::oscMode);
const juce::StringArray driveMode = textsOf (params::List::driveMode);
const juce::StringArray drivePosition = textsOf (params::List::drivePosition);
const juce::StringArray feedbackPosition = textsOf (params::List::feedbackPosition);
const juce::StringArray filterModel = textsOf (params::List::filterModel);
const juce::StringArray ampCurve = textsOf (params::List::ampCurve);
const juce::StringArray phaseMode = textsOf (params::List::phaseMode);
const juce::StringArray stereoMode = textsOf (params::List::stereoMode);
const juce::StringArray lfoShape = textsOf (params::List::lfoShape);
const juce::StringArray lfoSync = textsOf (params::List::lfoSync);
const juce::StringArray lfoRetrigger = textsOf (params::List::lfoRetrigger);
const juce::StringArray bandMode = textsOf (params::List::bandMode);
const juce::StringArray modFxMode = textsOf (params::List::modFxMode);
const juce::StringArray delayMode = textsOf (params::List::delayMode);
const juce::StringArray dither = textsOf (params::List::dither);
const juce::StringArray key = textsOf (params::List::key);
const juce::StringArray scale = textsOf (params::List::scale);
const juce::StringArray performMode = textsOf (params::List::performMode);
const juce::StringArray holdRelease = textsOf (params::List::holdRelease);
const juce::StringArray division = textsOf (params::List::division);
const juce::StringArray arpMode = textsOf (params::List::arpMode);
const juce::StringArray matrixMode = textsOf (params::List::matrixMode);
const juce::StringArray matrixCurve = textsOf (params::List::matrixCurve);
const juce::StringArray modSource = textsOf (params::List::modSource);
const juce::StringArray modDestination = textsOf (params::List::modDestination);

// The reference points at a constant that lives until the program ends, so callers may keep it
// without copying the list.
const juce::StringArray& listFor (params::List list)
{
    // Without a default label, a compiler with switch warnings on can report an enumerator that
    // has no case. At run time such a value would fall through to the empty list.
    switch (list)
    {
        case params::List::wave: return wave;
        case params::List::detuneUnit: return detuneUnit;
        case params::List::relation: return relation;
        case params::List::subMode: return subMode;
        case params::List::subOctaveShift: return subOctaveShift;
        case params::List::octaveShift: return octaveShift;
        case params::List::subRouting: return subRouting;
        case params::List::noiseColour: return noiseColour;
        case params::List::oscMode: return oscMode;
        case params::List::driveMode: return driveMode;
        case params::List::drivePosition: return drivePosition;
        case params::List::feedbackPosition: return feedbackPosition;
        case params::List::filterModel: return filterModel;
        case params::List::ampCurve: return ampCurve;
        case params::List::phaseMode: return phaseMode;
        case params::List::stereoMode: return stereoMode;
        case params::List::lfoShape: return lfoShape;
        case params::List::lfoSync: return lfoSync;
        case params::List::lfoRetrigger: return lfoRetrigger;
        case params::List::bandMode: return bandMode;
        case params::List::modFxMode: return modFxMode;
        case params::List::delayMode: return delayMode;
        case params::List::dither: return dither;
        case params::List::key: return key;
        case params::List::scale: return scale;
        case params::List::performMode: return performMode;
        case params::List::holdRelease: return holdRelease;
        case params::List::division: return division;
        case params::List::arpMode: return arpMode;
        case params::List::matrixMode: return matrixMode;
        case params::List::matrixCurve: return matrixCurve;
        case params::List::modSource: return modSource;
        case params::List::modDestination: return modDestination;
        // Neither of these names a list, so both leave the switch and get the empty one.
        case params::List::none:
        case params::List::count: break;
    }

    // Static because the function returns a reference: a local array would be gone by the time the
    // caller read it.
    static const juce::StringArray none;
    return none;
}
} // namespace quarlow::choices
