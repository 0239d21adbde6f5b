#pragma once

#include <array>
#include <cstdint>

namespace quarlow::dsp
{
// Noise in three colours from a 32-bit xorshift: white, pink (Kellet's refined filter) and
// brown (a leaky integrator held within +-1). Stepped by the voice at the host rate for the
// share after the filter and at the oversampled rate for the share before it.
class NoiseGenerator
{
public:
    enum Colour : int
    {
        white = 0,
        pink = 1,
        brown = 2
    };

    // Rate is the host rate: it sets the brown integrator's leak (2 pi 16 Hz per sample).
    // Reseeds the generator (the voice passes non-zero seeds: a zero state stays zero) and
    // clears the colour filters.
    void prepare (double rate, std::uint32_t seed) noexcept;

    // Clears the colour filters; the random sequence continues.
    void reset() noexcept;

    void setColour (int newColour) noexcept { colour = newColour; }

    // One sample of the current colour; silence for a colour outside the list. White, the
    // colour the voice steps most (heard or not), inline.
    float nextSample() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const float w = static_cast<float> (static_cast<std::int32_t> (state)) * (1.0f / 2147483648.0f);
        return colour == white ? w : colouredSample (w);
    }

    double sampleRate = 44100.0;
    std::uint32_t state = 0xc0ffee13u;
    int colour = white;
    std::array<float, 7> pinkState {}; // b0..b6
    float brownState = 0.0f;
    float brownCoefficient = 0.0f;

private:
    // Pink or brown from the white sample w.
    float colouredSample (float w) noexcept;
};
} // namespace quarlow::dsp
