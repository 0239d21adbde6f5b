#include "PeakLevelMeter.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"

#include <cmath>

namespace tessik::widgets
{
namespace
{
constexpr float fallPerTick = 0.6f;        // 36 dB per second at 60 Hz
constexpr float peakFallPerTick = 0.23333333f; // 14 dB per second
constexpr int holdTicksAfterPeak = 60;
} // namespace

PeakLevelMeter::PeakLevelMeter()
{
    setInterceptsMouseClicks (false, false);
}

PeakLevelMeter::~PeakLevelMeter()
{
    stopTimer();
}

void PeakLevelMeter::setLevelDb (float levelDb)
{
    const float previous = targetLevel;
    // A NaN or infinite reading (a broken measurement) must not stick in the meter.
    if (! std::isfinite (levelDb) || levelDb < floorDb)
        targetLevel = floorDb;
    else
        targetLevel = juce::jmin (levelDb, scaleMaximum);
    if (targetLevel != previous && ! isTimerRunning())
        startTimer (16);
}

void PeakLevelMeter::tick()
{
    const auto shownLevel = displayedLevel;
    const auto shownPeak = peakLevel;
    displayedLevel = displayedLevel <= targetLevel ? targetLevel : juce::jmax (displayedLevel - fallPerTick, targetLevel);

    if (peakLevel <= displayedLevel)
    {
        peakLevel = displayedLevel;
        holdTicks = holdTicksAfterPeak;
    }
    else if (holdTicks > 0)
    {
        --holdTicks;
    }
    else
    {
        peakLevel = juce::jmax (peakLevel - peakFallPerTick, displayedLevel);
    }
    // A silent or steady meter costs no frames: the editor stays idle while nothing plays. A
    // moving one repaints the rows between the old and the new bar top and around the old and new
    // peak line, unless the bar changes colour.
    if (displayedLevel != shownLevel || peakLevel != shownPeak)
    {
        if (levelColour (displayedLevel) != levelColour (shownLevel))
        {
            repaint();
        }
        else
        {
            juce::Rectangle<float> rows;
            const auto addRows = [&] (float fromDb, float toDb, float margin)
            {
                const float a = levelY (fromDb), b = levelY (toDb);
                const auto band = juce::Rectangle<float> (0.0f, juce::jmin (a, b) - margin, (float) getWidth(), std::abs (a - b) + 2.0f * margin);
                rows = rows.isEmpty() ? band : rows.getUnion (band);
            };
            if (displayedLevel != shownLevel)
                addRows (shownLevel, displayedLevel, 3.0f); // the bar's rounded top reaches 2 px down
            if (peakLevel != shownPeak)
            {
                addRows (shownPeak, shownPeak, 3.0f); // the line is 2 px high from half a pixel above
                addRows (peakLevel, peakLevel, 3.0f);
            }
            repaint (rows.getSmallestIntegerContainer());
        }
    }
    // At rest (bar on its level, peak on the bar) the meter keeps no timer: a new level wakes it.
    if (displayedLevel == targetLevel && peakLevel == displayedLevel)
        stopTimer();
}

float PeakLevelMeter::levelY (float levelDb) const
{
    return (1.0f - fraction (levelDb)) * (float) getHeight();
}

float PeakLevelMeter::fraction (float levelDb) const
{
    if (! (scaleMinimum < scaleMaximum))
        return 0.0f;
    return juce::jlimit (0.0f, 1.0f, (levelDb - scaleMinimum) / (scaleMaximum - scaleMinimum));
}

juce::Colour PeakLevelMeter::levelColour (float levelDb) const
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    if (levelDb >= clipLevel)
        return theme.colour (ColourRole::semanticError);
    if (levelDb >= warningLevel)
        return theme.colour (ColourRole::semanticWarn);
    return theme.colour (ColourRole::accentDisplay);
}

void PeakLevelMeter::paint (juce::Graphics& g)
{
    const auto b = getLocalBounds().toFloat();
    if (b.getWidth() <= 0.0f || b.getHeight() <= 0.0f)
        return;

    tessik::theme::paintRoleSurface (g, b, tessik::theme::ColourRole::surfacePanel, 2.0f, tessik::theme::ColourRole::borderSubtle, 0.0f);

    if (scaleMinimum < scaleMaximum)
    {
        const float f = fraction (displayedLevel);
        if (f > 0.0f)
        {
            const float top = b.getY() + (1.0f - f) * b.getHeight();
            g.setColour (levelColour (displayedLevel));
            g.fillRoundedRectangle (b.getX(), top, b.getWidth(), b.getBottom() - top, 2.0f);
        }
    }

    if (peakLevel > scaleMinimum)
    {
        const float f = fraction (peakLevel);
        auto colour = levelColour (peakLevel);
        if (peakLevel < warningLevel)
            colour = colour.brighter (0.2f);
        g.setColour (colour);
        g.fillRect (b.getX(), b.getY() + (1.0f - f) * b.getHeight() - 0.5f, b.getWidth(), 2.0f);
    }
}
} // namespace tessik::widgets
