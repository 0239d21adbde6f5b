#pragma once

#include <optional>

namespace quarlow
{
// Walks the steps of a running pattern or arpeggio that fall into the next numSamples samples,
// counting down samplesToNextStep (fraction kept) so each step lands on the same sample whatever
// the block size. For each due step, playStep (offset) plays it at that sample of the block and
// answers the samples to the step after it, or nothing to stop walking for this block; the count
// left over carries into the next block. Realtime: no allocation, no lock.
template <typename PlayStep>
void walkDueSteps (double& samplesToNextStep, int numSamples, PlayStep&& playStep) noexcept
{
    int offset = 0;
    int remaining = numSamples;
    while (remaining > 0)
    {
        // A step due exactly at the block's end belongs to the next block's first sample.
        if (samplesToNextStep >= remaining)
        {
            samplesToNextStep -= remaining;
            return;
        }
        const int k = static_cast<int> (samplesToNextStep);
        offset += k;
        remaining -= k;
        samplesToNextStep -= k;

        const std::optional<double> gap = playStep (offset);
        if (! gap)
            return;
        samplesToNextStep += *gap;
    }
}
} // namespace quarlow
