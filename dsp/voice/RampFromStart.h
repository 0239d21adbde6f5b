#pragma once

namespace quarlow::dsp
{
// A smoother that a chunk reads only where it starts, stepped over each chunk from where its ramp
// began, in one step for all the samples since: stepped chunk by chunk, the float sum of its steps
// would depend on where the chunks ended, and so would what a latch point takes from it.
template <typename Smoothed>
class RampFromStart
{
public:
    // At a chunk's start, once the targets are set: a new ramp, or a smoother at rest, starts here
    // (also one snapped or jumped by someone else, which is at rest).
    void follow (const Smoothed& smoother) noexcept
    {
        if (! smoother.isSmoothing() || smoother.getTargetValue() != start.getTargetValue())
        {
            start = smoother;
            samples = 0;
        }
    }

    // At the chunk's end: the smoother where its ramp is after the chunk's samples.
    void advance (Smoothed& smoother, int numSamples) noexcept
    {
        samples += numSamples;
        smoother = start;
        smoother.skip (samples);
    }

private:
    Smoothed start;
    int samples = 0;
};
} // namespace quarlow::dsp
