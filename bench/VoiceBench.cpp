#include "processor/QuarlowAudioProcessor.h"

#include <benchmark/benchmark.h>
#include <functional>

// The voice at a 48 kHz host rate, block 256, playing a scripted bass line (notes, legato
// notes with glide, rests), for three patches: the layout's defaults, a typical bass, and
// the heaviest (every stage on). "per_sample" is the time per host-rate sample. The VoiceRender
// benchmarks time the voice alone (the engine's renderVoice); ProcessBlock times the whole
// audio callback with the master effects, whose "realtime" counter is audio time over
// thread CPU time.
//
// A short run for instruction counts: quarlow_bench --benchmark_filter=VoiceRender/typical
// --benchmark_min_time=0.05 under valgrind --tool=callgrind.
namespace
{
constexpr double hostRate = 48000.0;
constexpr int blockSize = 256;

void setParameter (QuarlowAudioProcessor& p, const char* id, float value)
{
    if (auto* parameter = p.apvts.getParameter (id))
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

void initPatch (QuarlowAudioProcessor&) {}

void typicalPatch (QuarlowAudioProcessor& p)
{
    setParameter (p, "osc1DcwDepth", 0.7f);
    setParameter (p, "osc2Wave", 1.0f);
    setParameter (p, "osc2Level", -6.0f);
    setParameter (p, "osc2Detune", 7.0f);
    setParameter (p, "subLevel", -10.0f);
    setParameter (p, "filterCutoff", 300.0f);
    setParameter (p, "filterReso", 0.35f);
    setParameter (p, "filterEnvAmount", 30.0f);
    setParameter (p, "filterSustain", 0.2f);
    setParameter (p, "drive", 8.0f);
    setParameter (p, "driveAutoMakeup", 1.0f);
    setParameter (p, "character", 0.35f);
    setParameter (p, "modFxEnable", 1.0f);
    setParameter (p, "modFxMix", 0.3f);
    setParameter (p, "glideTime", 0.05f);
}

void heaviestPatch (QuarlowAudioProcessor& p)
{
    typicalPatch (p);
    setParameter (p, "osc1Wave", 5.0f);
    setParameter (p, "pdMorphAmount", 0.5f);
    setParameter (p, "syncOsc1", 1.0f);
    setParameter (p, "subMode", 1.0f);
    setParameter (p, "noiseLevel", -30.0f);
    setParameter (p, "noiseRouting", 0.5f);
    setParameter (p, "filterModel", 3.0f);
    setParameter (p, "phaseStereo", 0.5f);
    setParameter (p, "oscDrift", 0.3f);
    setParameter (p, "feedbackAmount", 0.4f);
    setParameter (p, "mbdEnable", 1.0f);
    setParameter (p, "mbdLowAmount", 6.0f);
    setParameter (p, "mbdMidAmount", 12.0f);
    setParameter (p, "mbdHighAmount", 6.0f);
    setParameter (p, "modFxMode", 2.0f);
    setParameter (p, "postEqEnable", 1.0f);
    setParameter (p, "postEqTilt", 3.0f);
    setParameter (p, "postEqNotchDepth", 0.5f);
    setParameter (p, "lfo1Depth", 0.5f);
    setParameter (p, "mod2Source", 5.0f);
    setParameter (p, "mod2Target1Dest", 1.0f);
    setParameter (p, "mod2Target1Depth", 0.3f);
    setParameter (p, "delayEnable", 1.0f);
    setParameter (p, "reverbEnable", 1.0f);
    setParameter (p, "crushEnable", 1.0f);
}

// One bar of sixteenths at 120 BPM (5.5 blocks each): a note, a legato note, a rest.
struct Step
{
    int note;
    bool legato;
};
constexpr Step bassLine[] = { { 33, false }, { 33, false }, { 45, true }, { -1, false }, { 36, false }, { 43, true },
                              { 31, false }, { -1, false }, { 33, false }, { 40, true }, { 38, true }, { -1, false },
                              { 28, false }, { 33, true }, { 35, false }, { -1, false } };

template <typename RenderBlock>
void playBassLine (benchmark::State& state, QuarlowAudioProcessor& processor, RenderBlock&& renderBlock)
{
    constexpr int samplesPerStep = static_cast<int> (hostRate * 0.125);
    int stepIndex = 0, sampleInStep = samplesPerStep;
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::ScopedNoDenormals noDenormals;

    for (auto _ : state)
    {
        if (sampleInStep >= samplesPerStep)
        {
            const auto& step = bassLine[stepIndex];
            stepIndex = (stepIndex + 1) % static_cast<int> (std::size (bassLine));
            sampleInStep = 0;
            if (step.note < 0)
                processor.engine.noteOff();
            else
                processor.engine.noteOn (step.note, 0.8f, step.legato);
        }
        buffer.clear();
        renderBlock (buffer);
        sampleInStep += blockSize;
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[0]);
    }

    state.counters["per_sample"] = benchmark::Counter (static_cast<double> (blockSize),
                                                       benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["realtime"] = benchmark::Counter (static_cast<double> (blockSize) / hostRate,
                                                     benchmark::Counter::kIsIterationInvariantRate);
}

// Every parameter at its layout default, then the patch.
void applyPatch (QuarlowAudioProcessor& processor, void (*patch) (QuarlowAudioProcessor&))
{
    for (auto* parameter : processor.getRangedParameters())
        if (parameter != nullptr)
            parameter->setValueNotifyingHost (parameter->getDefaultValue());
    patch (processor);
}

void voiceRender (benchmark::State& state, void (*patch) (QuarlowAudioProcessor&))
{
    QuarlowAudioProcessor processor;
    applyPatch (processor, patch);
    processor.prepareToPlay (hostRate, blockSize);
    playBassLine (state, processor, [&] (juce::AudioBuffer<float>& b) { processor.engine.renderVoice (b, 0, blockSize); });
}

void processBlock (benchmark::State& state, void (*patch) (QuarlowAudioProcessor&))
{
    QuarlowAudioProcessor processor;
    applyPatch (processor, patch);
    processor.prepareToPlay (hostRate, blockSize);
    juce::MidiBuffer midi;
    playBassLine (state, processor, [&] (juce::AudioBuffer<float>& b) { processor.processBlock (b, midi); });
}
} // namespace

BENCHMARK_CAPTURE (voiceRender, init, initPatch)->Name ("VoiceRender/init")->UseRealTime();
BENCHMARK_CAPTURE (voiceRender, typical, typicalPatch)->Name ("VoiceRender/typical")->UseRealTime();
BENCHMARK_CAPTURE (voiceRender, heaviest, heaviestPatch)->Name ("VoiceRender/heaviest")->UseRealTime();
BENCHMARK_CAPTURE (processBlock, init, initPatch)->Name ("ProcessBlock/init")->UseRealTime();
BENCHMARK_CAPTURE (processBlock, typical, typicalPatch)->Name ("ProcessBlock/typical")->UseRealTime();
BENCHMARK_CAPTURE (processBlock, heaviest, heaviestPatch)->Name ("ProcessBlock/heaviest")->UseRealTime();
