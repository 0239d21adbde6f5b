#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

namespace quarlow::dsp
{
// All of the plate reverb's delay lines in one power-of-two ring with one position: every line
// takes one sample per tick, so their write points move together and each line is a fixed
// stretch of the ring behind that shared position. A read is one add and one mask, instead of
// a buffer, an index and a mask per line.
class ReverbRing
{
public:
    // One line's stretch: `start` is where it sits in the ring, `span` how many samples of its
    // past it keeps (the value just written is 0 samples old), `delay` its fixed read distance.
    struct Line
    {
        std::uint32_t start = 0;
        std::uint32_t span = 0;
        int delay = 1;
    };

    // A line with delaySamples (at least 1) and extraSamples of room beyond it for a modulated
    // read; with span 0 it keeps what the delay and room need, else span samples.
    static Line makeLine (int delaySamples, int extraSamples = 0, std::uint32_t span = 0) noexcept
    {
        Line line;
        line.delay = std::max (1, delaySamples);
        const int needed = std::max (delaySamples < 2 ? 5 : delaySamples + 4, line.delay + extraSamples + 4);
        line.span = std::max (span, static_cast<std::uint32_t> (needed));
        return line;
    }

    // Places the lines one after another and sizes the ring to hold them all; cleared.
    void allocate (std::initializer_list<Line*> lines)
    {
        std::uint32_t total = 0;
        for (auto* line : lines)
        {
            line->start = total;
            total += line->span;
        }
        std::size_t size = 1;
        while (size < total)
            size <<= 1;
        data.assign (size, 0.0f);
        mask = static_cast<std::uint32_t> (size - 1);
        position = 0;
    }

    void clear() noexcept
    {
        std::fill (data.begin(), data.end(), 0.0f);
        position = 0;
    }

    // The value the line took `age` ticks ago (0: this tick's, once written).
    float read (const Line& line, std::uint32_t age) const noexcept { return data[(position + line.start + age) & mask]; }

    float readDelayed (const Line& line) const noexcept { return read (line, static_cast<std::uint32_t> (line.delay)); }

    // Linear interpolation at a fractional age before this tick's write, kept inside the line.
    float readAt (const Line& line, float distance) const noexcept
    {
        distance = std::clamp (distance, 1.0f, static_cast<float> (line.span - 2));
        const auto whole = static_cast<std::uint32_t> (distance);
        const float fraction = distance - static_cast<float> (whole);
        const float newer = read (line, whole);
        const float older = read (line, whole + 1u);
        return newer + (older - newer) * fraction;
    }

    void write (const Line& line, float value) noexcept { data[(position + line.start) & mask] = value; }

    // The output taps' count, read after this tick's writes: 1 is the value written this tick.
    float tap (const Line& line, int n) const noexcept { return read (line, static_cast<std::uint32_t> (n - 1)); }

    // Ends a tick: what every line wrote grows one tick older.
    void advance() noexcept { --position; }
    void advance (std::uint32_t ticks) noexcept { position -= ticks; }

    // For reads after the fact: the position of an earlier tick is this one's plus the ticks
    // since, and `offset` is a line's start plus the age read at that tick.
    std::uint32_t getPosition() const noexcept { return position; }
    std::uint32_t slotAt (std::uint32_t tickPosition, std::uint32_t offset) const noexcept { return (tickPosition + offset) & mask; }
    const float* samples() const noexcept { return data.data(); }
    float* samples() noexcept { return data.data(); }

    std::size_t size() const noexcept { return data.size(); }

private:
    std::vector<float> data;
    std::uint32_t mask = 0;
    std::uint32_t position = 0;
};
} // namespace quarlow::dsp
