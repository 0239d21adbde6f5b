#include "CharacterStage.h"

#include "HyperbolicMath.h"
#include "SameBits.h"

#include <algorithm>
#include <cmath>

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
        inverseDrive = 1.0 / driveK;
    }
    cacheValid = false;
    return enabled;
}

bool CharacterStage::hasSameStateAs (const CharacterStage& o) const noexcept
{
    return sameBits (lastInput, o.lastInput) && sameBits (driveK, o.driveK) && sameBits (biasB, o.biasB)
           && sameBits (offset, o.offset) && sameBits (outputGain, o.outputGain) && sameBits (inverseDrive, o.inverseDrive)
           && enabled == o.enabled && sameBits (cachedAntiderivative, o.cachedAntiderivative) && cacheValid == o.cacheValid;
}

inline double CharacterStage::antiderivative (double v) const noexcept
{
    return (logCosh ((biasB + v) * driveK) * inverseDrive - offset * v) * outputGain;
}

// Out of line: a second inline copy of log-cosh for the rare cache miss would only bloat
// the per-sample path.
__attribute__ ((noinline)) double CharacterStage::antiderivativeUncached (double v) const noexcept
{
    return antiderivative (v);
}

float CharacterStage::process (float x) noexcept
{
    if (! enabled)
    {
        lastInput = x;
        cacheValid = false;
        return x;
    }

    const double xd = x;
    const double x1 = lastInput;
    lastInput = x;

    // Double throughout: the gain of ~1/k turns float rounding in the antiderivative into
    // errors far larger than the signal at small amounts.
    if (std::abs (xd - x1) < 0.001)
    {
        cacheValid = false;
        return static_cast<float> ((fastTanh ((biasB + xd) * driveK) - offset) * outputGain);
    }

    // The previous sample usually computed the antiderivative at x1 already.
    const double previous = cacheValid ? cachedAntiderivative : antiderivativeUncached (x1);
    const double current = antiderivative (xd);
    cachedAntiderivative = current;
    cacheValid = true;
    return static_cast<float> ((current - previous) / (xd - x1));
}
} // namespace quarlow::dsp
