/*
 * Stops the build when the parameter table disagrees with the Id enum, the voice slots or the
 * modulation destinations. The constexpr functions walk the table and answer true or false, and
 * the static_asserts at the end demand true. Nothing here runs in the program, so a broken row
 * shows up as a compile error.
 */
#include "ParameterTable.h"

#include <array>
#include <cstdint>
#include <string_view>

// The table's own consistency, checked once at compile time.
namespace quarlow::params
{
namespace
{
constexpr bool equal (const char* a, const char* b) noexcept { return std::string_view (a) == std::string_view (b); }

constexpr bool everyRowSitsAtItsId() noexcept
{
    bool ok = true;
#define QUARLOW_PARAMETER_CHECK(name, displayName, facts) ok = ok && equal (row (Id::name).id, #name);
    QUARLOW_PARAMETERS_BEFORE_FAMILIES (QUARLOW_PARAMETER_CHECK)
    QUARLOW_PARAMETERS_AFTER_FAMILIES (QUARLOW_PARAMETER_CHECK)
#undef QUARLOW_PARAMETER_CHECK
    for (std::size_t i = 0; i < table.size(); ++i)
        ok = ok && table[i].index == i;
    // The macros above skip the families, so their first and last ids pin both ends of that range.
    return ok && equal (row (Id::firstMacroValue).id, "macro1Value") && equal (row (Id::lastMacroTarget).id, "macro4Target8Depth");
}

// 64-bit FNV-1a: xor the byte in, then multiply, with unsigned wrap-around intended.
constexpr std::uint64_t hashOf (const char* text) noexcept
{
    std::uint64_t h = 14695981039346656037ull;
    for (; *text != 0; ++text)
        h = (h ^ static_cast<unsigned char> (*text)) * 1099511628211ull;
    return h;
}

// Pairs are compared by hash first: comparing every pair's text would run past
// the compilers' constant-evaluation step limits with this many rows.
constexpr bool idsAreUnique() noexcept
{
    std::array<std::uint64_t, table.size()> hashes {};
    for (std::size_t i = 0; i < table.size(); ++i)
        hashes[i] = hashOf (table[i].id);
    for (std::size_t i = 0; i < table.size(); ++i)
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (hashes[i] == hashes[j] && equal (table[i].id, table[j].id))
                return false;
    return true;
}

constexpr bool everyVoiceSlotIsBoundOnce() noexcept
{
    std::array<int, numVoiceSlots> uses {};
    for (const auto& candidate : table)
        if (candidate.isBoundByVoice())
        {
            // Tested before the increment, so a slot of 91 or more fails the check instead of
            // indexing past the counts.
            if (candidate.voiceSlot >= numVoiceSlots)
                return false;
            ++uses[static_cast<std::size_t> (candidate.voiceSlot)];
        }
    // A slot used 0 times would leave voiceBindingOrder with the Id of value 0 there; with 2 uses
    // the later row would overwrite the earlier.
    for (const int n : uses)
        if (n != 1)
            return false;
    return true;
}

constexpr bool everyDestinationMovesOneParameterAtMost() noexcept
{
    std::array<int, dsp::numModDestinations> uses {};
    for (const auto& candidate : table)
    {
        if (candidate.destination >= dsp::numModDestinations)
            return false;
        if (candidate.isModulated())
            ++uses[candidate.destination];
    }
    // parameterForDestination returns the first match, so a second row with the same destination
    // would never be found.
    for (const int n : uses)
        if (n > 1)
            return false;
    return uses[dsp::destOff] == 0 && uses[dsp::destAmp] == 0 && uses[dsp::destPitch] == 0;
}

constexpr bool defaultsLieInTheirRanges() noexcept
{
    // The last test fails a real row without a text rule and equally a row of another kind that
    // has one.
    for (const auto& candidate : table)
        if (candidate.defaultValue < candidate.start || candidate.defaultValue > candidate.end
            || (candidate.kind == Kind::real) == (candidate.text == Text::none))
            return false;
    return true;
}
} // namespace

static_assert (everyRowSitsAtItsId());
static_assert (idsAreUnique());
static_assert (everyVoiceSlotIsBoundOnce());
static_assert (everyDestinationMovesOneParameterAtMost());
static_assert (defaultsLieInTheirRanges(), "a default outside its range, or a float without a text rule");
} // namespace quarlow::params
