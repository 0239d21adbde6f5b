// The drive modes trade character, not loudness: the init sound's bass line through the diode
// drive plays about as loud as through the soft drive, at light, middle and full drive, with the
// automatic make-up on and off.
#include "BassLineRender.h"
#include "bench/BassLinePlayer.h"

#include <gtest/gtest.h>
#include <cstdio>

namespace
{
double bassLineRmsDb (int driveMode, float driveDb, bool autoMakeup)
{
    QuarlowAudioProcessor processor;
    quarlow::test::prepareForBassLine (processor);
    quarlow::bench::setParameter (processor, "drive", driveDb);
    quarlow::bench::setParameter (processor, "driveMode", static_cast<float> (driveMode));
    quarlow::bench::setParameter (processor, "driveAutoMakeup", autoMakeup ? 1.0f : 0.0f);
    return quarlow::test::rmsDbOf (quarlow::test::renderBassLine (processor));
}
} // namespace

TEST (DriveModeLoudness, DiodePlaysTheInitBassLineAboutAsLoudAsSoft)
{
    constexpr int soft = 0, diode = 1;
    std::printf ("drive   make-up   soft dBFS   diode dBFS   diode - soft\n");
    for (const bool autoMakeup : { false, true })
        for (const float driveDb : { 6.0f, 12.0f, 24.0f })
        {
            const double softDb = bassLineRmsDb (soft, driveDb, autoMakeup);
            const double diodeDb = bassLineRmsDb (diode, driveDb, autoMakeup);
            std::printf ("%4.0f dB  %-7s  %9.2f   %10.2f   %+8.2f dB\n", driveDb, autoMakeup ? "on" : "off", softDb, diodeDb,
                         diodeDb - softDb);
            EXPECT_NEAR (diodeDb, softDb, 3.0) << driveDb << " dB, make-up " << (autoMakeup ? "on" : "off");
        }
}
