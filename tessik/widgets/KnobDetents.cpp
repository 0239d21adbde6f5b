/*
 * Pulls a dragged value towards snap points. apply() finds the nearest usable detent and then
 * blends; it repeats the usable() test, so lists that skipped sanitised() work too.
 */
#include "KnobDetents.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessik::widgets::knob_detents
{
namespace
{
bool usable (const Detent& d)
{
    return std::isfinite (d.value) && std::isfinite (d.width) && std::isfinite (d.strength) && d.width > 0.0 && d.strength > 0.0;
}
} // namespace

std::vector<Detent> sanitised (const std::vector<Detent>& detents)
{
    std::vector<Detent> kept;
    for (const auto& d : detents)
        if (usable (d))
            kept.push_back ({ d.value, d.width, std::min (d.strength, 1.0) });
    return kept;
}

double apply (const std::vector<Detent>& detents, double v, bool fine)
{
    if (detents.empty() || ! std::isfinite (v))
        return v;

    const Detent* winner = nullptr;
    double best = 0.0;
    for (const auto& d : detents)
    {
        if (! usable (d))
            continue;
        const double delta = std::abs (v - d.value);
        const double capture = fine ? d.width / 4.0 : d.width;
        if (delta <= capture && (winner == nullptr || delta < best))
        {
            winner = &d;
            best = delta;
        }
    }
    if (winner == nullptr)
        return v;

    const double w = fine ? winner->width * 0.25 : winner->width;
    const double s = std::clamp (fine ? winner->strength * 0.35 : winner->strength, 0.0, 1.0);
    const double inner = 0.35 * w;
    // Strength plays no part in this zone: even a weak detent is hit exactly.
    if (best <= inner)
        return winner->value;

    // For value 0.5, width 0.1, strength 1 and v 0.5675, inner is 0.035, t is 0.5 and the fade
    // factor 0.5, so the result is 0.53375. The epsilon keeps the divisor above zero.
    const double t = std::clamp (1.0 - (best - inner) / std::max (w - inner, std::numeric_limits<double>::epsilon()), 0.0, 1.0);
    return v + (winner->value - v) * s * t * t * (3.0 - 2.0 * t);
}
} // namespace tessik::widgets::knob_detents
