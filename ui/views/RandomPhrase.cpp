/*
 * Builds a random step phrase in one pass, drawing for each step a rest, a tie or a note. A drawn
 * note passes through three stages whose order matters: snapped to the scale, clamped to the
 * visible rows, then wrapped onto a scale tone if the clamp took it off one. The only state
 * carried from step to step is the previous pitch, which decides whether a tie is possible.
 */
#include "RandomPhrase.h"

namespace quarlow::ui::widgets
{
namespace
{
constexpr float restChance = 0.18f;
constexpr float tieChance = 0.28f; // below this and not a rest
constexpr float accentChance = 0.18f;

int pitchClassAbove (int note, int root) noexcept
{
    // The second modulo lifts C++'s negative remainders: note 35 above root 36 gives -1, then 11.
    return ((note - root) % 12 + 12) % 12;
}

bool inMask (int mask, int pitchClass) noexcept
{
    return ((mask >> pitchClass) & 1) != 0;
}

// The nearest scale tone within six semitones, the lower one first at each distance.
int snapToScale (int note, const RandomPhraseSpace& space) noexcept
{
    // With root 0 and mask 0xAB5, note 37 has pitch class 1; one step down is in the mask, so it
    // becomes 36.
    const int pc = pitchClassAbove (note, space.root);
    if (inMask (space.mask, pc))
        return note;
    for (int d = 1; d <= 6; ++d)
    {
        if (inMask (space.mask, ((pc - d) % 12 + 12) % 12))
            return note - d;
        if (inMask (space.mask, (pc + d) % 12))
            return note + d;
    }
    return note;
}

// The first scale tone at or above the note, wrapping round inside the visible rows.
int wrapIntoScale (int note, const RandomPhraseSpace& space) noexcept
{
    if (note >= 0 && inMask (space.mask, pitchClassAbove (note, space.root)))
        return note;
    for (int j = 0; j < space.rows; ++j)
    {
        // Counts up from the note and restarts at the base: with base 36 and 13 rows, note 48 at j
        // = 1 gives 36.
        const int candidate = space.base + ((note - space.base + j) % space.rows + space.rows) % space.rows;
        if (candidate >= 0 && inMask (space.mask, pitchClassAbove (candidate, space.root)))
            return candidate;
    }
    return note;
}
} // namespace

std::vector<tessik::widgets::StepPhraseGrid::Step> makeRandomPhrase (juce::Random& random, int stepCount,
                                                                     const RandomPhraseSpace& space)
{
    using Step = tessik::widgets::StepPhraseGrid::Step;
    std::vector<Step> phrase;
    if (stepCount <= 0 || space.rows <= 0)
        return phrase;

    const bool snaps = space.mask != 0 && space.mask != 0xFFF;
    const int top = space.base + space.rows - 1;
    int previous = -1;
    for (int i = 0; i < stepCount; ++i)
    {
        const float r = random.nextFloat();
        if (r < restChance)
        {
            phrase.push_back ({ -1, false, false, 0.72f });
            previous = -1;
            continue;
        }
        // After a rest, or on the first step, there is nothing to hold, so a draw from 0.18 up to
        // 0.28 falls through to a new note.
        if (r < tieChance && previous >= 0)
        {
            phrase.push_back ({ previous, true, false, 0.7f });
            continue;
        }

        int candidate = space.base + random.nextInt (space.rows);
        if (snaps && candidate >= 0)
            candidate = snapToScale (candidate, space);
        // Snapping may step just outside the rows; the clamp brings the note back, perhaps off the
        // scale, which the wrap then mends.
        candidate = juce::jlimit (space.base, top, candidate);
        candidate = wrapIntoScale (candidate, space);

        const bool accent = random.nextFloat() < accentChance;
        const float velocity = juce::jlimit (0.4f, 1.0f, random.nextFloat() * 0.4f + 0.55f);
        phrase.push_back ({ candidate, false, accent, velocity });
        previous = candidate;
    }
    return phrase;
}
} // namespace quarlow::ui::widgets
