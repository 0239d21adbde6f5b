#include "CharacterStage.h"
#include "dsp/maths/EngineClones.h"

#include "dsp/maths/HyperbolicMath.h"
#include "dsp/maths/LogCoshTable.h"
#include "dsp/maths/SameBits.h"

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

QUARLOW_ENGINE_CLONES void CharacterStage::processEnabledBlock (float* samples, int n) noexcept
{
    // The step is inline here: this loop costs what a copy of it with the state in locals did.
    for (int i = 0; i < n; ++i)
        samples[i] = processEnabled (samples[i]);
}
} // namespace quarlow::dsp
