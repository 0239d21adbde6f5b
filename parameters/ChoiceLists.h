/*
 * Turns the id of a choice list into a read-only view of its texts, indexed by the stored
 * position. choiceTexts picks the table for a List value and returns a ChoiceTexts, which holds
 * just a pointer and a size taken from the table itself. Most tables are written out here, while
 * the modulation sources and destinations come from ModulationChoices.h, so their positions follow
 * the engine's enums. Everything is constexpr data with static lifetime: nothing has to be built
 * or freed, and no call has to come before another.
 */
#pragma once

#include "ModulationChoices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>

// The texts of every choice parameter. A stored choice is a position in its list, so the lists
// are part of the saved-sound format: texts may be reworded, never reordered.
namespace quarlow::params
{
// Names a list without holding its texts. The numeric values are not used in this lookup, which
// goes by name; a new list needs an enumerator before count, a table and a case in choiceTexts.
enum class List : std::uint8_t
{
    // Being value 0, this is what a value-initialised List holds; it gives the empty view.
    none,
    wave,
    detuneUnit,
    relation,
    subMode,
    subOctaveShift,
    octaveShift,
    subRouting,
    noiseColour,
    oscMode,
    driveMode,
    drivePosition,
    feedbackPosition,
    filterModel,
    ampCurve,
    phaseMode,
    stereoMode,
    lfoShape,
    lfoSync,
    lfoRetrigger,
    bandMode,
    modFxMode,
    delayMode,
    dither,
    key,
    scale,
    performMode,
    holdRelease,
    division,
    arpMode,
    matrixMode,
    matrixCurve,
    modSource,
    modDestination,
    // Not a list: it stands one past the last id, so the ids with texts run from 1 to count - 1.
    count
};

// A non-owning view, cheap to copy. It stays valid because the tables it points into have static
// storage; one made over a local array would dangle.
struct ChoiceTexts
{
    const char* const* texts;
    int size;

    // No bounds check: index must lie in [0, size), so the empty view must not be indexed at all.
    constexpr const char* operator[] (int index) const noexcept { return texts[index]; }
    constexpr const char* const* begin() const noexcept { return texts; }
    // For the empty view this is a null pointer plus 0, equal to begin(), so a range-for over it
    // runs no pass.
    constexpr const char* const* end() const noexcept { return texts + size; }
};

namespace choice_texts
{
// The wave ids, in the order of the engine's waves.
inline constexpr const char* wave[] { "saw", "square", "pulse", "sinepulse", "halfsine", "ressaw", "restriangle", "restrapezoid",
                                      "pwm", "respulse" };
inline constexpr const char* detuneUnit[] { "ct", "hz" };
inline constexpr const char* relation[] { "free", "linked", "clone" };
inline constexpr const char* subMode[] { "sine", "pd" };
// The unshifted octave sits in the middle: position 2 is "0", and position minus 2 gives the
// shift, so position 4 is "+2".
inline constexpr const char* octaveShift[] { "-2", "-1", "0", "+1", "+2" };
inline constexpr const char* subRouting[] { "drive blend", "clean post" };
inline constexpr const char* noiseColour[] { "white", "pink", "brown" };
inline constexpr const char* oscMode[] { "mix", "ring" };
inline constexpr const char* driveMode[] { "soft", "diode", "fold" };
inline constexpr const char* drivePosition[] { "pre filter", "post filter" };
inline constexpr const char* feedbackPosition[] { "pre drive", "post filter" };
inline constexpr const char* filterModel[] { "ladder", "diode", "state", "phase" };
inline constexpr const char* ampCurve[] { "lin", "log", "exp" };
inline constexpr const char* phaseMode[] { "free", "1st", "per" };
inline constexpr const char* stereoMode[] { "wide", "mono" };
inline constexpr const char* lfoShape[] { "sine", "tri", "sqr", "s&h" };
inline constexpr const char* lfoSync[] { "free", "sync" };
inline constexpr const char* lfoRetrigger[] { "free", "retrig" };
// "follow" takes position 0, so the shapes sit one higher than in driveMode: "fold" is 3 here and
// 2 there.
inline constexpr const char* bandMode[] { "follow", "soft", "diode", "fold" };
inline constexpr const char* modFxMode[] { "chorus", "flanger", "phaser" };
inline constexpr const char* delayMode[] { "stereo", "ping-pong" };
inline constexpr const char* dither[] { "off", "tpdf" };
inline constexpr const char* key[] { "c", "c#", "d", "d#", "e", "f", "f#", "g", "g#", "a", "a#", "b" };
inline constexpr const char* scale[] { "chromatic", "major", "minor", "harm minor", "dorian", "phrygian",
                                       "lydian", "mixolydian", "locrian", "pent major", "pent minor", "blues" };
inline constexpr const char* performMode[] { "off", "sequencer", "arp" };
inline constexpr const char* holdRelease[] { "stop", "finish loop", "latch" };
inline constexpr const char* division[] { "1/4", "1/4t", "1/8", "1/8t", "1/16", "1/16t", "1/32" };
inline constexpr const char* arpMode[] { "up", "down", "up-down", "random", "as played" };
inline constexpr const char* matrixMode[] { "up", "down", "bidir", "abs" };
inline constexpr const char* matrixCurve[] { "lin", "exp" };

// Gathers the choice member of each destinationTexts entry at compile time, since ChoiceTexts
// needs adjacent pointers and there each choice is followed by its label. Position i stays
// destination i: 24 gives "reese beat", as destReeseBeat is 24.
inline constexpr auto modDestination = []
{
    std::array<const char*, dsp::numModDestinations> texts {};
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] = destinationTexts[i].choice;
    return texts;
}();
} // namespace choice_texts

// Constexpr, so a list can also be looked up at compile time. List::subMode, for example, gives
// size 2 with "pd" at index 1.
constexpr ChoiceTexts choiceTexts (List list) noexcept
{
    namespace t = choice_texts;
    // Takes the table by reference: by value, an array would decay to a pointer and lose its size,
    // and a std::array would be a copy that dies on return. std::data and std::size serve both
    // kinds.
    const auto of = [] (const auto& texts) { return ChoiceTexts { std::data (texts), static_cast<int> (std::size (texts)) }; };

    // There is no default, so a compiler that warns about unhandled enumerators can point out a
    // list added without its case.
    switch (list)
    {
        case List::wave: return of (t::wave);
        case List::detuneUnit: return of (t::detuneUnit);
        case List::relation: return of (t::relation);
        case List::subMode: return of (t::subMode);
        // Both octave ids share one table, so rewording or extending it changes both lists.
        case List::subOctaveShift: return of (t::octaveShift);
        case List::octaveShift: return of (t::octaveShift);
        case List::subRouting: return of (t::subRouting);
        case List::noiseColour: return of (t::noiseColour);
        case List::oscMode: return of (t::oscMode);
        case List::driveMode: return of (t::driveMode);
        case List::drivePosition: return of (t::drivePosition);
        case List::feedbackPosition: return of (t::feedbackPosition);
        case List::filterModel: return of (t::filterModel);
        case List::ampCurve: return of (t::ampCurve);
        case List::phaseMode: return of (t::phaseMode);
        case List::stereoMode: return of (t::stereoMode);
        case List::lfoShape: return of (t::lfoShape);
        case List::lfoSync: return of (t::lfoSync);
        case List::lfoRetrigger: return of (t::lfoRetrigger);
        case List::bandMode: return of (t::bandMode);
        case List::modFxMode: return of (t::modFxMode);
        case List::delayMode: return of (t::delayMode);
        case List::dither: return of (t::dither);
        case List::key: return of (t::key);
        case List::scale: return of (t::scale);
        case List::performMode: return of (t::performMode);
        case List::holdRelease: return of (t::holdRelease);
        case List::division: return of (t::division);
        case List::arpMode: return of (t::arpMode);
        case List::matrixMode: return of (t::matrixMode);
        case List::matrixCurve: return of (t::matrixCurve);
        case List::modSource: return of (sourceChoices);
        case List::modDestination: return of (t::modDestination);
        case List::none:
        case List::count: break;
    }
    // Reached for none, count and values outside the enum: an empty view, so callers can test size
    // instead of handling an error.
    return { nullptr, 0 };
}
} // namespace quarlow::params
