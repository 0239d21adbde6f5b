#pragma once

#include "dsp/filter/OnePoleHighPass.h"
#include "NoiseGenerator.h"

#include <array>
#include <cstdint>

namespace quarlow::dsp
{
// The voice's two white noise generators (left and right) and the high-passes after them, for
// the stretch of a chunk, as the lanes of one vector (a vector extension of GCC and Clang):
// each lane performs exactly the scalar operations of NoiseGenerator::nextSample and
// OnePoleHighPass::process, so every value is the scalar one to the bit, for the cost of one
// side. The generators step whether the noise is heard or not, so this pays on every sound.
//
// The objects stay the state of record: load takes their states (and the coefficients), store
// gives them back. Only white noise runs here; the colours' own filters stay scalar.
class WhiteNoiseLanes
{
public:
    using Floats = float __attribute__ ((vector_size (16)));

    // The high-pass a value goes through: the post-filter share (host rate) or the pre-filter
    // share (oversampled).
    enum Path
    {
        post = 0,
        pre = 1
    };

    using HighPasses = std::array<OnePoleHighPass, 2>;

    void load (const std::array<NoiseGenerator, 2>& generators, const HighPasses& postPasses, const HighPasses& prePasses) noexcept
    {
        state = Bits { generators[0].state, generators[1].state, 0u, 0u };
        for (int path = 0; path < 2; ++path)
        {
            const auto& passes = path == post ? postPasses : prePasses;
            auto& lanes = highPasses[(std::size_t) path];
            lanes.x1 = Floats { passes[0].x1, passes[1].x1, 0.0f, 0.0f };
            lanes.y1 = Floats { passes[0].y1, passes[1].y1, 0.0f, 0.0f };
        }
        loadCoefficients (postPasses, prePasses);
    }

    // After a cutoff change within the stretch.
    void loadCoefficients (const HighPasses& postPasses, const HighPasses& prePasses) noexcept
    {
        highPasses[post].coefficient = Floats { postPasses[0].coefficient, postPasses[1].coefficient, 0.0f, 0.0f };
        highPasses[pre].coefficient = Floats { prePasses[0].coefficient, prePasses[1].coefficient, 0.0f, 0.0f };
    }

    void store (std::array<NoiseGenerator, 2>& generators, HighPasses& postPasses, HighPasses& prePasses) const noexcept
    {
        generators[0].state = state[0];
        generators[1].state = state[1];
        for (int path = 0; path < 2; ++path)
        {
            auto& passes = path == post ? postPasses : prePasses;
            const auto& lanes = highPasses[(std::size_t) path];
            for (int side = 0; side < 2; ++side)
            {
                passes[(std::size_t) side].x1 = lanes.x1[side];
                passes[(std::size_t) side].y1 = lanes.y1[side];
            }
        }
    }

    // The next white sample of each side through that path's high-pass: left in lane 0, right
    // in lane 1.
    Floats next (Path path) noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        const Floats white = __builtin_convertvector ((Ints) state, Floats) * (1.0f / 2147483648.0f);

        auto& lanes = highPasses[(std::size_t) path];
        Floats y = lanes.coefficient * (white - lanes.x1 + lanes.y1);
        // A decay into silence would otherwise pass through denormals: as the scalar high-pass.
        const Ints magnitude = (Ints) y & Ints { 0x7fffffff, 0x7fffffff, 0x7fffffff, 0x7fffffff };
        y = (Floats) (~((Floats) magnitude < 1.0e-15f) & (Ints) y);
        lanes.x1 = white;
        lanes.y1 = y;
        return y;
    }

private:
    using Bits = std::uint32_t __attribute__ ((vector_size (16)));
    using Ints = std::int32_t __attribute__ ((vector_size (16)));

    struct HighPassLanes
    {
        Floats x1 {}, y1 {}, coefficient {};
    };

    Bits state {};
    std::array<HighPassLanes, 2> highPasses {};
};
} // namespace quarlow::dsp
