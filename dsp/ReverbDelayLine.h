#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace quarlow::dsp
{
// A power-of-two circular line with one fixed delay, as the plate reverb uses it for its diffusers
// and tank stages. Per sample: read the delayed value, write, advance; taps read behind the
// advanced write index.
class ReverbDelayLine
{
public:
    // delaySamples >= 1; extraSamples is room beyond the delay for a modulated read point.
    void allocate (int delaySamples, int extraSamples = 0)
    {
        delay = std::max (1, delaySamples);
        const int needed = std::max (delaySamples < 2 ? 5 : delaySamples + 4, delay + extraSamples + 4);
        std::size_t size = 1;
        while (size < static_cast<std::size_t> (needed))
            size <<= 1;
        data.assign (size, 0.0f);
        mask = static_cast<std::uint32_t> (size - 1);
        writeIndex = 0;
    }

    void clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
        writeIndex = 0;
    }

    float readDelayed() const noexcept { return data[(writeIndex - static_cast<std::uint32_t> (delay)) & mask]; }

    // Linear interpolation at a fractional distance behind the write index, kept inside the line.
    float readAt (float distance) const noexcept
    {
        distance = std::clamp (distance, 1.0f, static_cast<float> (mask - 1));
        const auto whole = static_cast<std::uint32_t> (distance);
        const float fraction = distance - static_cast<float> (whole);
        const float newer = data[(writeIndex - whole) & mask];
        const float older = data[(writeIndex - whole - 1u) & mask];
        return newer + (older - newer) * fraction;
    }

    void writeAndAdvance (float value) noexcept
    {
        data[writeIndex] = value;
        writeIndex = (writeIndex + 1) & mask;
    }

    // n samples behind the advanced write index: 1 is the value just written.
    float tap (int n) const noexcept { return data[(writeIndex - static_cast<std::uint32_t> (n)) & mask]; }

    int getDelay() const noexcept { return delay; }
    std::size_t size() const noexcept { return data.size(); }
    bool isAllocated() const noexcept { return ! data.empty(); }

private:
    std::vector<float> data;
    std::uint32_t mask = 0;
    std::uint32_t writeIndex = 0;
    int delay = 1;
};
} // namespace quarlow::dsp
