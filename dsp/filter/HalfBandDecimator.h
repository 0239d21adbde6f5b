#pragma once

#include <juce_dsp/juce_dsp.h>

#include <array>
#include <cstring>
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

    // Whether decimate can run: the design gives three allpasses per path (it always does).
    bool hasThreeAllpassesPerPath() const noexcept { return directStages == 3 && coefficients.size() == 6; }

    // How late, in output samples, a frequency (cycles per output sample, below 0.5) comes out,
    // taking sub-sample 2i as the time of output sample i: the group delay of the filter. 0
    // before prepare. Near 0 it is flat, about one and a half samples.
    double groupDelay (double cyclesPerOutputSample) const noexcept;

    // Whether both channels' states and their next 2 * numSamples sub-samples are the same to
    // the bit, so that both give the same output samples.
    bool channelsAgree (int numSamples) const noexcept;

    // process, handing each output sample to each (i, left, right) instead of storing it, so
    // that a caller can run its own recurrences on the samples in the same loop, beside the
    // allpasses' chains rather than after them. Needs hasThreeAllpassesPerPath().
    template <typename Each>
    [[gnu::always_inline]] inline void decimate (int numSamples, Each&& each) noexcept;

private:
    void processAnyStages (float* left, float* right, int numSamples) noexcept;

    std::vector<float> coefficients;
    int directStages = 0;
    std::vector<float> states[2];
    float delayed[2] {};
    juce::AudioBuffer<float> subSamples;
};

template <typename Each>
[[gnu::always_inline]] inline void HalfBandDecimator::decimate (int numSamples, Each&& each) noexcept
{
    // Per output sample, four chains that never meet: the even sub-sample of each channel
    // through the direct allpasses and the odd one through the delayed allpasses. With as many
    // allpasses on both paths they run as the lanes of one vector (direct left, direct right,
    // delayed left, delayed right), each lane the scalar arithmetic of processAnyStages. The
    // states stay in registers for the whole block.
    using Floats = float __attribute__ ((vector_size (16)));
    constexpr std::size_t numPairs = 3;
    std::array<Floats, numPairs> alpha {}, state {};
    for (std::size_t n = 0; n < numPairs; ++n)
    {
        const float direct = coefficients[n], delayedCoeff = coefficients[n + numPairs];
        alpha[n] = Floats { direct, direct, delayedCoeff, delayedCoeff };
        state[n] = Floats { states[0][n], states[1][n], states[0][n + numPairs], states[1][n + numPairs] };
    }
    const float* inL = subSamples.getReadPointer (0);
    const float* inR = subSamples.getReadPointer (1);
    Floats last { 0.0f, 0.0f, delayed[0], delayed[1] };
    const Floats half { 0.5f, 0.5f, 0.5f, 0.5f };

    for (int i = 0; i < numSamples; ++i)
    {
        // Each channel's two sub-samples in one load, interleaved into the lanes' order.
        using Two = float __attribute__ ((vector_size (8)));
        Two l, r;
        std::memcpy (&l, inL + 2 * i, sizeof l);
        std::memcpy (&r, inR + 2 * i, sizeof r);
        Floats x = __builtin_shufflevector (l, r, 0, 2, 1, 3);
        // Unrolled, so that the states stay in registers rather than in the array.
#pragma GCC unroll 3
        for (std::size_t n = 0; n < numPairs; ++n)
        {
            const Floats out = alpha[n] * x + state[n];
            state[n] = x - alpha[n] * out;
            x = out;
        }
        // The last delayed results join this sample's direct ones.
        const Floats joined = (__builtin_shufflevector (last, last, 2, 3, 2, 3) + x) * half;
        last = x;
        each (i, joined[0], joined[1]);
    }

    delayed[0] = last[2];
    delayed[1] = last[3];
    for (std::size_t n = 0; n < numPairs; ++n)
    {
        for (int lane = 0; lane < 4; ++lane)
        {
            float value = state[n][lane];
            juce::dsp::util::snapToZero (value);
            states[(std::size_t) (lane & 1)][n + (lane < 2 ? 0 : numPairs)] = value;
        }
    }
}
} // namespace quarlow::dsp
