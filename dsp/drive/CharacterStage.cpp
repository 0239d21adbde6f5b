#include "CharacterStage.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/LogCoshTable.h"
#include "dsp/maths/LogCoshTableLanes.h"
#include "dsp/maths/SameBits.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace quarlow::dsp
{
bool CharacterStage::setup (float k, float bias) noexcept
{
    // max (0, NaN) is 0: a broken amount switches the stage off rather than poisoning it.
    driveK = std::max (0.0f, k);
    biasB = std::max (0.0f, bias);
    enabled = driveK > 1.0e-4f;
    if (enabled)
    {
        const double bk = biasB * driveK;
        const double c = std::cosh (bk);
        offset = fastTanh (bk);
        outputGain = c * c / driveK;
        slopeGain = outputGain / driveK;
        offsetGain = offset * outputGain;
    }
    cacheValid = false;
    return enabled;
}

bool CharacterStage::hasSameStateAs (const CharacterStage& o) const noexcept
{
    return sameBits (lastInput, o.lastInput) && sameBits (driveK, o.driveK) && sameBits (biasB, o.biasB)
           && sameBits (offset, o.offset) && sameBits (outputGain, o.outputGain) && sameBits (slopeGain, o.slopeGain)
           && sameBits (offsetGain, o.offsetGain) && enabled == o.enabled && sameBits (cachedLogCosh, o.cachedLogCosh)
           && cacheValid == o.cacheValid;
}

// Out of line: a second inline copy of the table look-up for the rare cache miss would only
// bloat the per-sample path.
__attribute__ ((noinline)) double CharacterStage::logCoshAtUncached (double v) const noexcept
{
    return logCoshByTable ((biasB + v) * driveK);
}

// Out of line: fastTanh's whole range inline at each of the voice's calls would crowd its
// registers for the steps that need the table. In both forms, as its callers are.
QUARLOW_ENGINE_CLONES __attribute__ ((noinline)) float CharacterStage::processSmallStep (double xd) noexcept
{
    cacheValid = false;
    return static_cast<float> ((fastTanh ((biasB + xd) * driveK) - offset) * outputGain);
}

// Apart from the other files' lane helpers, which a unity build may put beside these.
namespace characterLanes
{
using Quad = piecewiseTable::Quad;
using piecewiseTable::QuadMask;
using piecewiseTable::magnitudeOf;
using Floats = float __attribute__ ((vector_size (16)));
using piecewiseTable::anyOf;
} // namespace characterLanes

QUARLOW_ENGINE_CLONES void CharacterStage::processEnabledBlock (float* samples, int n) noexcept
{
    using namespace characterLanes;
    // Four samples at a time as the lanes of vectors: log cosh at a sample needs only that
    // sample, so the table runs across time, and each step takes the one before it from its
    // neighbouring lane; each lane is the scalar step's arithmetic, to the bit. A lane whose step
    // is too small to average over takes the scalar curve at its point. log cosh at the last
    // input is the cached value where the cache holds, else the same table value afresh.
    const Quad bias = Quad {} + biasB, drive = Quad {} + driveK, slope = Quad {} + slopeGain, offsetLanes = Quad {} + offsetGain;
    double x1 = lastInput;
    double previous = 0.0;
    if (n >= 4)
        previous = cacheValid ? cachedLogCosh : logCoshAtUncached (x1);
    double cached = cachedLogCosh;
    bool valid = cacheValid;
    int i = 0;
    for (; i + 4 <= n; i += 4)
    {
        Floats in;
        std::memcpy (&in, samples + i, sizeof in);
        const Quad xd = __builtin_convertvector (in, Quad);
        const Quad step = xd - Quad { x1, xd[0], xd[1], xd[2] };
        const QuadMask small = magnitudeOf (step) < 0.001;
        const Quad scale = slope / step;
        const Quad current = logCoshByTableQuad ((bias + xd) * drive);
        const Quad out = (current - Quad { previous, current[0], current[1], current[2] }) * scale - offsetLanes;
        Floats y = __builtin_convertvector (out, Floats);
        if (anyOf (small))
        {
            for (int lane = 0; lane < 4; ++lane)
                if (small[lane])
                    y[lane] = processSmallStep (xd[lane]);
            for (int lane = 3; lane >= 0; --lane)
                if (! small[lane])
                {
                    cached = current[lane];
                    break;
                }
            valid = ! small[3];
        }
        else
        {
            cached = current[3];
            valid = true;
        }
        std::memcpy (samples + i, &y, sizeof y);
        x1 = xd[3];
        previous = current[3];
    }
    lastInput = x1;
    cachedLogCosh = cached;
    cacheValid = valid;
    for (; i < n; ++i)
        samples[i] = processEnabled (samples[i]);
}
} // namespace quarlow::dsp
