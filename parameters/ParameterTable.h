#pragma once

#include "ParameterFacts.h"
#include "ParameterRows.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The one table of the synth's parameters. Every place that shows or uses a parameter takes its
// facts from here: the processor builds its parameters from the rows, the engine binds, clamps
// and falls back by them, the editor and the tools name parameters by the constants below
// (params::filterCutoff.id) and never by a text of their own.
namespace quarlow::params
{
inline constexpr int numMacros = 4;
inline constexpr int numMatrixSlots = 8;
inline constexpr int numTargets = 8; // per matrix slot and per macro
inline constexpr int parametersPerSlot = 3 + 2 * numTargets;

// Every parameter's place in host order. The rows' own names come first; the families are ranges.
enum class Id : std::uint16_t
{
#define QUARLOW_PARAMETER_ID(name, displayName, facts) name,
    QUARLOW_PARAMETERS_BEFORE_FAMILIES (QUARLOW_PARAMETER_ID)
    firstMacroValue,
    firstMatrixSlot = firstMacroValue + numMacros,
    firstMacroTarget = firstMatrixSlot + numMatrixSlots * parametersPerSlot,
    lastMacroTarget = firstMacroTarget + numMacros * 2 * numTargets - 1,
    QUARLOW_PARAMETERS_AFTER_FAMILIES (QUARLOW_PARAMETER_ID)
#undef QUARLOW_PARAMETER_ID
    count
};

inline constexpr int numParameters = static_cast<int> (Id::count);
static_assert (numParameters == 365);

constexpr std::size_t indexOf (Id id) noexcept { return static_cast<std::size_t> (id); }

// The matrix and macro families, one member at a time in host order: macro values; per slot
// its source, mode and curve, then each target's destination and depth; then each macro's
// targets. n and m count from 1, as the ids do.
enum class Family : std::uint8_t
{
    macroValue,
    modSource,
    matrixMode,
    matrixCurve,
    modTargetDest,
    modTargetDepth,
    macroTargetDest,
    macroTargetDepth
};

template <typename Visit>
constexpr void forEachFamilyMember (Visit&& visit)
{
    for (int n = 1; n <= numMacros; ++n)
        visit (Family::macroValue, n, 0);

    for (int n = 1; n <= numMatrixSlots; ++n)
    {
        visit (Family::modSource, n, 0);
        visit (Family::matrixMode, n, 0);
        visit (Family::matrixCurve, n, 0);
        for (int m = 1; m <= numTargets; ++m)
        {
            visit (Family::modTargetDest, n, m);
            visit (Family::modTargetDepth, n, m);
        }
    }

    for (int n = 1; n <= numMacros; ++n)
        for (int m = 1; m <= numTargets; ++m)
        {
            visit (Family::macroTargetDest, n, m);
            visit (Family::macroTargetDepth, n, m);
        }
}

struct DefaultRoute
{
    int destination;
    float depth;
};

// What each macro moves in a fresh sound: targets 1 to 4 (5 to 8 start off).
inline constexpr DefaultRoute macroDefaultRoutes[numMacros][4] {
    { { dsp::destDrive, 0.35f }, { dsp::destFilterEnv, 0.25f }, { dsp::destResonance, 0.18f }, { dsp::destMbdMid, 0.22f } },
    { { dsp::destDrift, 0.4f }, { dsp::destLfo1Depth, 0.25f }, { dsp::destLfo1Rate, 0.2f }, { dsp::destModFxDepth, 0.22f } },
    { { dsp::destCutoff, -0.4f }, { dsp::destSubLevel, 0.35f }, { dsp::destSubDcw, 0.2f }, { dsp::destMbdLow, 0.22f } },
    { { dsp::destNoiseLevel, 0.55f }, { dsp::destCutoff, 0.18f }, { dsp::destOsc1Dcw, 0.14f }, { dsp::destEqNotchHz, 0.18f } },
};

constexpr DefaultRoute macroDefaultRoute (int macro, int target) noexcept
{
    return target <= 4 ? macroDefaultRoutes[macro - 1][target - 1] : DefaultRoute { dsp::destOff, 0.0f };
}

constexpr spec::Spec familySpec (Family family, int n, int m) noexcept
{
    using namespace spec;
    const bool velocityToAmp = n == 1 && m == 1; // a fresh sound's one route

    switch (family)
    {
        case Family::macroValue: return linear (0, 1, 0).shows (percent).macro (2).modulates (dsp::destMacro1 + n - 1);
        case Family::modSource: return choice (List::modSource, n == 1 ? dsp::sourceVelocity : dsp::sourceOff);
        case Family::matrixMode: return choice (List::matrixMode, 0);
        case Family::matrixCurve: return choice (List::matrixCurve, 0);
        case Family::modTargetDest: return choice (List::modDestination, velocityToAmp ? dsp::destAmp : dsp::destOff);
        case Family::modTargetDepth: return linear (-1, 1, velocityToAmp ? 0.5f : 0.0f).shows (number);
        case Family::macroTargetDest: return choice (List::modDestination, macroDefaultRoute (n, m).destination);
        case Family::macroTargetDepth: return linear (-1, 1, macroDefaultRoute (n, m).depth).shows (number);
    }
    return {};
}

namespace detail
{
inline constexpr int numFamilyMembers = static_cast<int> (Id::lastMacroTarget) - static_cast<int> (Id::firstMacroValue) + 1;

// The ids and display names of the families, spelled out once at compile time.
struct FamilyText
{
    char id[20] {};
    char name[24] {};
};

struct FamilyTexts
{
    FamilyText members[numFamilyMembers] {};
};

class TextWriter
{
public:
    constexpr explicit TextWriter (char* target) noexcept : out (target) {}

    constexpr TextWriter& operator<< (const char* text) noexcept
    {
        while (*text != '\0')
            out[at++] = *text++;
        out[at] = '\0';
        return *this;
    }

    constexpr TextWriter& operator<< (int number) noexcept
    {
        long long n = number;
        if (n < 0)
        {
            out[at++] = '-';
            n = -n;
        }
        writeDigits (n);
        out[at] = '\0';
        return *this;
    }

private:
    constexpr void writeDigits (long long n) noexcept
    {
        if (n >= 10)
            writeDigits (n / 10);
        out[at++] = static_cast<char> ('0' + n % 10);
    }

    char* out;
    std::size_t at = 0;
};

constexpr void writeFamilyId (TextWriter&& id, Family family, int n, int m) noexcept
{
    switch (family)
    {
        case Family::macroValue: id << "macro" << n << "Value"; break;
        case Family::modSource: id << "mod" << n << "Source"; break;
        case Family::matrixMode: id << "matrix" << n << "Mode"; break;
        case Family::matrixCurve: id << "matrix" << n << "Curve"; break;
        case Family::modTargetDest: id << "mod" << n << "Target" << m << "Dest"; break;
        case Family::modTargetDepth: id << "mod" << n << "Target" << m << "Depth"; break;
        case Family::macroTargetDest: id << "macro" << n << "Target" << m << "Dest"; break;
        case Family::macroTargetDepth: id << "macro" << n << "Target" << m << "Depth"; break;
    }
}

constexpr void writeFamilyName (TextWriter&& name, Family family, int n, int m) noexcept
{
    switch (family)
    {
        case Family::macroValue: name << "macro " << n << " value"; break;
        case Family::modSource: name << "mod " << n << " src"; break;
        case Family::matrixMode: name << "mod " << n << " mode"; break;
        case Family::matrixCurve: name << "mod " << n << " curve"; break;
        case Family::modTargetDest: name << "mod " << n << " target " << m << " dst"; break;
        case Family::modTargetDepth: name << "mod " << n << " target " << m << " depth"; break;
        case Family::macroTargetDest: name << "macro " << n << " target " << m << " dst"; break;
        case Family::macroTargetDepth: name << "macro " << n << " target " << m << " depth"; break;
    }
}

constexpr FamilyTexts makeFamilyTexts() noexcept
{
    FamilyTexts texts {};
    int i = 0;
    forEachFamilyMember ([&] (Family family, int n, int m)
                         {
                             auto& member = texts.members[i++];
                             writeFamilyId (TextWriter (member.id), family, n, m);
                             writeFamilyName (TextWriter (member.name), family, n, m);
                         });
    return texts;
}

inline constexpr FamilyTexts familyTexts = makeFamilyTexts();

constexpr Parameter place (spec::Spec facts, std::size_t index, const char* id, const char* name) noexcept
{
    auto row = facts.row;
    row.index = static_cast<std::uint16_t> (index);
    row.id = id;
    row.name = name;
    return row;
}

constexpr std::array<Parameter, numParameters> makeTable() noexcept
{
    using namespace spec;
    std::array<Parameter, numParameters> rows {};
    std::size_t i = 0;

#define QUARLOW_PARAMETER_ROW(name, displayName, facts) \
    rows[i] = place (facts, i, #name, displayName);     \
    ++i;
    QUARLOW_PARAMETERS_BEFORE_FAMILIES (QUARLOW_PARAMETER_ROW)

    int member = 0;
    forEachFamilyMember ([&] (Family family, int n, int m)
                         {
                             const auto& text = familyTexts.members[member++];
                             rows[i] = place (familySpec (family, n, m), i, text.id, text.name);
                             ++i;
                         });

    QUARLOW_PARAMETERS_AFTER_FAMILIES (QUARLOW_PARAMETER_ROW)
#undef QUARLOW_PARAMETER_ROW

    return rows;
}

// Stands for "no such parameter" where a family member is asked for outside its counts: no
// parameter has its empty id.
inline constexpr Parameter missing { 0xffff };
} // namespace detail

inline constexpr std::array<Parameter, numParameters> table = detail::makeTable();

constexpr const Parameter& row (Id id) noexcept { return table[indexOf (id)]; }

// The named rows: params::filterCutoff.id is the text "filterCutoff", .start its lowest value.
#define QUARLOW_PARAMETER_CONSTANT(name, displayName, facts) inline constexpr const Parameter& name = row (Id::name);
QUARLOW_PARAMETERS_BEFORE_FAMILIES (QUARLOW_PARAMETER_CONSTANT)
QUARLOW_PARAMETERS_AFTER_FAMILIES (QUARLOW_PARAMETER_CONSTANT)
#undef QUARLOW_PARAMETER_CONSTANT

// The family members, counting from 1 as their ids do. Outside the counts the answer is a row
// whose id names no parameter.
constexpr const Parameter& macroValue (int macro) noexcept
{
    if (macro < 1 || macro > numMacros)
        return detail::missing;
    return table[indexOf (Id::firstMacroValue) + static_cast<std::size_t> (macro - 1)];
}

namespace detail
{
constexpr const Parameter& slotMember (int slot, int offset) noexcept
{
    if (slot < 1 || slot > numMatrixSlots)
        return missing;
    return table[indexOf (Id::firstMatrixSlot) + static_cast<std::size_t> ((slot - 1) * parametersPerSlot + offset)];
}

constexpr const Parameter& targetMember (Id first, int owner, int owners, int target, int offset) noexcept
{
    if (owner < 1 || owner > owners || target < 1 || target > numTargets)
        return missing;
    const int ownerSize = first == Id::firstMatrixSlot ? parametersPerSlot : 2 * numTargets;
    const int targetsStart = first == Id::firstMatrixSlot ? 3 : 0;
    return table[indexOf (first) + static_cast<std::size_t> ((owner - 1) * ownerSize + targetsStart + (target - 1) * 2 + offset)];
}
} // namespace detail

constexpr const Parameter& modSource (int slot) noexcept { return detail::slotMember (slot, 0); }
constexpr const Parameter& matrixMode (int slot) noexcept { return detail::slotMember (slot, 1); }
constexpr const Parameter& matrixCurve (int slot) noexcept { return detail::slotMember (slot, 2); }

constexpr const Parameter& modTargetDest (int slot, int target) noexcept
{
    return detail::targetMember (Id::firstMatrixSlot, slot, numMatrixSlots, target, 0);
}

constexpr const Parameter& modTargetDepth (int slot, int target) noexcept
{
    return detail::targetMember (Id::firstMatrixSlot, slot, numMatrixSlots, target, 1);
}

constexpr const Parameter& macroTargetDest (int macro, int target) noexcept
{
    return detail::targetMember (Id::firstMacroTarget, macro, numMacros, target, 0);
}

constexpr const Parameter& macroTargetDepth (int macro, int target) noexcept
{
    return detail::targetMember (Id::firstMacroTarget, macro, numMacros, target, 1);
}

// The id a family member has, or would have, for any numbers: outside the counts it names no
// parameter, as the accessors above say, but spells what was asked for.
inline std::string familyId (Family family, int n, int m = 0)
{
    char text[64] {};
    detail::writeFamilyId (detail::TextWriter (text), family, n, m);
    return text;
}

// The row with this id, exactly and case-sensitively; null when there is none.
constexpr const Parameter* find (std::string_view id) noexcept
{
    for (const auto& candidate : table)
        if (id == candidate.id)
            return &candidate;
    return nullptr;
}

// The parameter a modulation destination moves, or null for one without ("off", "amp", "pitch").
constexpr const Parameter* parameterForDestination (int destination) noexcept
{
    if (destination <= dsp::destOff)
        return nullptr;
    for (const auto& candidate : table)
        if (candidate.destination == destination)
            return &candidate;
    return nullptr;
}

// The voice's single parameters in the order it binds them: slot i holds the row whose voice
// slot is i.
inline constexpr int numVoiceSlots = 91;

inline constexpr auto voiceBindingOrder = []
{
    std::array<Id, numVoiceSlots> order {};
    for (const auto& candidate : table)
        if (candidate.isBoundByVoice())
            order[static_cast<std::size_t> (candidate.voiceSlot)] = static_cast<Id> (candidate.index);
    return order;
}();

} // namespace quarlow::params
