#pragma once

#include <cstdint>
#include <vector>

namespace quarlow::dsp
{
// Stereo or ping-pong delay whose feedback runs through a tone low-pass, a 120 Hz high-pass and
// a tanh saturator. The lines keep running while the effect is off, so tails survive a bypass.
class StereoDelay
{
public:
    struct Settings
    {
        bool enabled = false;
        bool pingPong = false;
        float timeMs = 250.0f;
        float feedback = 0.4f;
        float toneHz = 6000.0f;
        float mix = 0.3f;
    };

    static constexpr double maxTimeSeconds = 1.5;

    void prepare (double sampleRate);
    void reset() noexcept;
    void update (const Settings& settings) noexcept;

    // One stereo sample in place. Does nothing before prepare. The resting case is inline: an
    // idle, switched-off delay only glides its delay times.
    void process (float& left, float& right) noexcept
    {
        if (leftLine.empty())
            return;

        currentDelayLeft += (targetDelayLeft - currentDelayLeft) * smoothingCoefficient;
        currentDelayRight += (targetDelayRight - currentDelayRight) * smoothingCoefficient;

        if (idle && ! enabled)
            return;
        processActive (left, right);
    }

    // A block of stereo samples in place, each as process above takes it.
    void process (float* left, float* right, int numSamples) noexcept;

    // Read-outs for tests and meters.
    std::size_t getLineSize() const noexcept { return leftLine.size(); }
    float getTargetDelaySamples() const noexcept { return targetDelayLeft; }
    float getCurrentDelaySamples() const noexcept { return currentDelayLeft; }

private:
    void processActive (float& left, float& right) noexcept;
    // A block while switched on, as processActive sample by sample, with the state in locals:
    // the stores into the lines could otherwise alias the members and every sample reload them.
    void processEnabled (float* left, float* right, int numSamples) noexcept;
    // The delay-time glide alone, for this many samples.
    void glideIdle (int numSamples) noexcept;
    static float readLine (const float* line, std::uint32_t index, std::uint32_t mask, float delaySamples) noexcept;
    void applyTime (double seconds) noexcept;
    void recomputeFilterCoefficients() noexcept;

    double sampleRate = 44100.0;
    std::vector<float> leftLine, rightLine;
    std::uint32_t writeIndex = 0;
    std::uint32_t indexMask = 0;
    bool enabled = false;
    bool pingPong = false;
    float mix = 0.3f;
    float feedback = 0.4f;
    float currentDelayLeft = 11025.0f, currentDelayRight = 11025.0f;
    float targetDelayLeft = 11025.0f, targetDelayRight = 11025.0f;
    float smoothingCoefficient = 0.001f;
    float tone = 6000.0f;
    float toneCoefficient = 0.5f;
    float highPassCoefficient = 0.99f;
    float toneStateLeft = 0.0f, toneStateRight = 0.0f;
    float highPassX1Left = 0.0f, highPassY1Left = 0.0f;
    float highPassX1Right = 0.0f, highPassY1Right = 0.0f;

    // The delay time as last set, kept in seconds so a new sample rate recomputes it in samples.
    float lastTimeMs = 250.0f;
    double timeSeconds = 0.25;
    // Off and empty: once the lines have taken nothing but zeros for their whole length and the
    // filters rest at zero, processing would only move zeros around. Then only the delay-time
    // glide runs, until the effect is switched on.
    std::uint32_t silentWrites = 0;
    bool idle = false;

    // After a reset the lines are empty, so the first update may move the read point at once
    // instead of gliding there from whatever time was set before.
    bool snapToTarget = true;
};
} // namespace quarlow::dsp
