#pragma once

#include <vector>

namespace tessik::widgets::knob_detents
{
// A snap point: value and capture width in the slider's units, strength 0..1.
struct Detent
{
    double value;
    double width;
    double strength;
};

// The entries with finite numbers, width and strength above 0, strength clamped to 1, in order.
std::vector<Detent> sanitised (const std::vector<Detent>& detents);

// The value a drag lands on near a detent: exactly the detent inside 35 % of its width, pulled
// towards it with a smooth fade out to the full width, untouched beyond. Fine narrows the
// capture to a quarter and the strength to 35 %. The nearest candidate wins (the first of equals).
double apply (const std::vector<Detent>& detents, double attempted, bool fine);
} // namespace tessik::widgets::knob_detents
