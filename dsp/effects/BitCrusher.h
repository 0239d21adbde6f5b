#pragma once

#include <cstdint>

namespace quarlow::dsp
{
// Sample-and-hold rate reduction with optional clock jitter, followed by quantisation to
// 2^(bits-1) steps per unit with optional differenced TPDF dither, blended with the dry signal.
class BitCrusher
{
public:
    struct Settings
    {
        bool enabled = false;
        bool dither = false;
        float bits = 12.0f;
        float rateHz = 22050.0f;
        float jitter = 0.0f;
        float mix = 0.5f;
    };

    void prepare (double sampleRate) noexcept;
    void reset() noexcept;
    void update (const Settings& settings) noexcept;

    // A block of stereo samples in place.
    void process (float* left, float* right, int numSamples) noexcept
    {
        if (enabled && mix > 0.0f && numSamples > 0)
            processActive (left, right, numSamples);
    }

private:
    void processActive (float* left, float* right, int numSamples) noexcept;
    static float quantise (float x, float steps, bool dithered, std::uint32_t& random, float& previousDither) noexcept;
    static std::uint32_t nextRandom (std::uint32_t& state) noexcept;
    static float unitFromRandom (std::uint32_t r) noexcept { return static_cast<float> (r & 0xffffffu) * (1.0f / 16777216.0f); }

    static constexpr std::uint32_t seed = 0xc0ffeeu;

    double sampleRate = 44100.0;
    bool enabled = false;
    bool dither = false;
    float bits = 12.0f;
    float rate = 22050.0f;
    float jitter = 0.0f;
    float mix = 1.0f;
    float heldLeft = 0.0f, heldRight = 0.0f;
    float holdPhase = 0.0f;
    float previousDitherLeft = 0.0f, previousDitherRight = 0.0f;
    bool holding = false;
    std::uint32_t randomState = seed;

    float stepsPerUnit = 2048.0f;   // 2^(bits-1)
    float phaseIncrement = 0.5f;    // rate / sampleRate
};
} // namespace quarlow::dsp
