#pragma once

#include "tessik/widgets/StepPhraseGrid.h"

#include <vector>

namespace quarlow::ui::widgets
{
// The range and key a random phrase is written in: notes base .. base + rows - 1, snapped to the
// scale (12-bit mask above root) unless the mask is empty or chromatic.
struct RandomPhraseSpace
{
    int base = 36;
    int rows = 13;
    int root = 0;
    int mask = 0xFFF;
};

// A new phrase of stepCount steps: rests, ties onto the previous note and accented notes at
// random velocities. Draws per step, in order: one float (rest or tie), then for a note one
// integer, one float for the accent and one for the velocity.
std::vector<tessik::widgets::StepPhraseGrid::Step> makeRandomPhrase (juce::Random& random, int stepCount,
                                                                     const RandomPhraseSpace& space);
} // namespace quarlow::ui::widgets
