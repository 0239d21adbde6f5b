/*
 * Turns a step division index into a length in quarter notes, and that into samples.
 */
#include "SyncDivision.h"

namespace quarlow
{
double syncDivisionBeats (int index) noexcept
{
    switch (index)
    {
        case 0: return 1.0;
        case 1: return 2.0 / 3.0;
        case 2: return 1.0 / 2.0;
        case 3: return 1.0 / 3.0;
        case 4: return 1.0 / 4.0;
        case 5: return 1.0 / 6.0;
        case 6: return 1.0 / 8.0;
        default: return 1.0 / 4.0;
    }
}

double syncStepSamples (int divisionIndex, double sampleRate, double bpm) noexcept
{
    // Index 4 at 48000 Hz and 120 BPM gives 0.25 * 48000 * 60 / 120 = 6000 samples; bpm must not
    // be 0.
    return syncDivisionBeats (divisionIndex) * sampleRate * 60.0 / bpm;
}
} // namespace quarlow
