/*
 * Colours the white sample that nextSample draws, running it through the pink or brown filter,
 * whose memory carries from call to call until reset.
 */
#include "NoiseGenerator.h"
#include "dsp/maths/EngineClones.h"

#include <algorithm>

namespace quarlow::dsp
{
void NoiseGenerator::prepare (double rate, std::uint32_t seed) noexcept
{
    sampleRate = rate;
    // The floor of 1 avoids dividing by zero; 44100 Hz gives about 0.00228.
    brownCoefficient = static_cast<float> (std::clamp (100.53096491487338 / std::max (rate, 1.0), 0.0, 1.0));
    state = seed;
    reset();
}

void NoiseGenerator::reset() noexcept
{
    pinkState.fill (0.0f);
    brownState = 0.0f;
}

QUARLOW_ENGINE_CLONES float NoiseGenerator::colouredSample (float w) noexcept
{
    switch (colour)
    {
        case pink:
        {
            auto& b = pinkState;
            b[0] = 0.99886f * b[0] + 0.0555179f * w;
            b[1] = 0.99332f * b[1] + 0.0750759f * w;
            b[2] = 0.969f * b[2] + 0.153852f * w;
            b[3] = 0.8665f * b[3] + 0.3104856f * w;
            b[4] = 0.55f * b[4] + 0.5329522f * w;
            b[5] = -0.7616f * b[5] - 0.016898f * w;
            const float out = 0.11f * (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + 0.5362f * w);
            // Stored after the sum, so that b[6] there is still the previous sample's term.
            b[6] = 0.115926f * w;
            return out;
        }

        case brown:
        {
            float s = brownState + (w - brownState) * brownCoefficient + 0.02f * w;
            // Without this a steady w of 1 would climb to about 9.8 at 44100 Hz.
            s = std::clamp (s, -1.0f, 1.0f);
            brownState = s;
            return s;
        }

        // White never arrives here from nextSample, which returns it directly.
        default:
            return 0.0f;
    }
}
} // namespace quarlow::dsp
