/*
 * Makes the line icons for the ten waves as open paths. Six use fixed coordinates, while waves 5,
 * 6, 7 and 9 are sampled from the engine's wave function. The first lookup builds the whole table,
 * and later ones return references into it.
 */
#include "ui/widgets/WaveIcons.h"

#include "dsp/oscillators/PdWave.h"

#include <array>

namespace quarlow::ui::widgets
{
namespace
{
juce::Path polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    bool first = true;
    for (auto p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
    return path;
}

juce::Path halfSineIcon()
{
    juce::Path path;
    path.startNewSubPath (0.0f, 8.5f);
    path.lineTo (4.0f, 8.5f);
    path.cubicTo (8.0f, 8.5f, 8.0f, 0.5f, 14.0f, 0.5f);
    path.cubicTo (20.0f, 0.5f, 20.0f, 8.5f, 24.0f, 8.5f);
    path.lineTo (28.0f, 8.5f);
    return path;
}

constexpr float iconAmount = 0.38f;

std::array<juce::Path, 10> buildAllIcons()
{
    // The position in this list is the wave index, so each sampled entry must pass its own
    // position and reordering changes which wave gets which icon.
    return { {
        polyline ({ { 0, 0.5f }, { 28, 8.5f }, { 28, 0.5f } }),
        polyline ({ { 0, 0.5f }, { 14, 0.5f }, { 14, 8.5f }, { 28, 8.5f } }),
        polyline ({ { 0, 8.5f }, { 7, 8.5f }, { 7, 0.5f }, { 14, 0.5f }, { 14, 8.5f }, { 28, 8.5f } }),
        polyline ({ { 0, 8.5f }, { 4, 8.5f }, { 4, 0.5f }, { 10, 0.5f }, { 10, 8.5f }, { 18, 8.5f }, { 18, 0.5f }, { 24, 0.5f },
                    { 24, 8.5f }, { 28, 8.5f } }),
        halfSineIcon(),
        buildWaveIconPath (5, iconAmount),
        buildWaveIconPath (6, iconAmount),
        buildWaveIconPath (7, iconAmount),
        polyline ({ { 0, 0.5f }, { 10, 0.5f }, { 10, 8.5f }, { 28, 8.5f } }),
        buildWaveIconPath (9, iconAmount),
    } };
}
} // namespace

juce::Path buildWaveIconPath (int wave, float amount)
{
    juce::Path path;
    for (int i = 0; i < 40; ++i)
    {
        // Dividing by 39, not 40, puts the last point at phase 1, the box's right edge.
        const auto phase = (float) i / 39.0f;
        const auto x = phase * 28.0f;
        // Since y runs down, +1 maps to 0.5 and -1 to 8.5; the clamp keeps larger values inside
        // the box.
        const auto y = 4.5f - 4.0f * juce::jlimit (-1.0f, 1.0f, dsp::evaluatePdWave (wave, phase, amount, 4.0f));
        if (i == 0)
            path.startNewSubPath (x, y);
        else
            path.lineTo (x, y);
    }
    return path;
}

const juce::Path& waveIconPath (int wave)
{
    static const auto icons = buildAllIcons();
    return icons[(size_t) (wave >= 0 && wave < 10 ? wave : 0)];
}
} // namespace quarlow::ui::widgets
