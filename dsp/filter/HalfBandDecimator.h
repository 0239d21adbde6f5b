#pragma once

#include <juce_dsp/juce_dsp.h>
#include <vector>

namespace quarlow::dsp
{
// The down-sampling half of the framework's 2x polyphase-IIR oversampler (maximum quality),
// on its own: the voice writes its sub-samples straight into this buffer, so the up-sampling
// filter, which would only ever run on silence, is not needed. Same coefficients, same
// arithmetic in the same order, same clearing of tiny states after each block: the output
// is the framework's to the bit.
class HalfBandDecimator
{
public:
    // Message thread: designs the filter and sizes the buffer for up to maxSamples output
    // samples per call on two channels.
    void prepare (int maxSamples);

    // Clears the filter states and the buffer.
    void reset() noexcept;

    // The buffer for 2 * numSamples sub-samples of one channel (0 or 1).
    float* getSubSamples (int channel) noexcept { return subSamples.getWritePointer (channel); }

    // Decimates 2 * numSamples sub-samples of each channel into numSamples output samples.
    void process (float* left, float* right, int numSamples) noexcept;

private:
    template <int numDirect, int numDelayed>
    void processStages (float* left, float* right, int numSamples) noexcept;
    void processAnyStages (float* left, float* right, int numSamples) noexcept;

    std::vector<float> coefficients;
    int directStages = 0;
    std::vector<float> states[2];
    float delayed[2] {};
    juce::AudioBuffer<float> subSamples;
};
} // namespace quarlow::dsp
