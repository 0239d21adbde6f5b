/*
 * Builds the processor around its parameter tree and engine, renders audio blocks, and passes
 * controller changes to the host at a steady tick. The constructor looks up parameter pointers
 * once, so block processing can read values without searching by id. prepareToPlay must succeed
 * before processBlock renders; the atomic readyToPlay carries that result, and until then the
 * output is silence. Each block takes a pending reset, then editor events, macro values and tempo,
 * then renders notes and runs the master effects over the result.
 */
#include "QuarlowAudioProcessor.h"
#include "EditorFactory.h"
#include "parameters/ParameterTable.h"
#include "processor/parameters/ParameterLayout.h"
#include "SampleRateLimit.h"

#include <cmath>
#include <new>
#include <utility>

// The tree is constructed with the address of undoManager and the engine with the tree, so the
// members must stay declared in that order: undoManager, apvts, engine.
QuarlowAudioProcessor::QuarlowAudioProcessor()
    : juce::AudioProcessor (BusesProperties().withOutput ("Out", juce::AudioChannelSet::stereo(), true)),
      apvts (*this, &undoManager, quarlow::state_ids::sound, quarlow::createParameterLayout()),
      engine (apvts)
{
    for (auto* parameter : getParameters())
    {
        auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        rangedParameters.push_back (ranged);
        // A parameter that is not ranged still gets a null entry in both lists. Skipping it would
        // shift later entries, and index i would no longer mean parameter i of getParameters().
        rawParameterValues.push_back (ranged != nullptr ? apvts.getRawParameterValue (ranged->getParameterID())
                                                        : nullptr);
    }
    parameterIds = quarlow::ParameterIdIndex (rangedParameters);
    tempoParameterValue = apvts.getRawParameterValue (quarlow::params::lfoSyncBpm.id);
    legatoParameterValue = apvts.getRawParameterValue (quarlow::params::legato.id);
    performModeParameterValue = apvts.getRawParameterValue (quarlow::params::performMode.id);
    performParameters = quarlow::PerformParameterPointers::bind (apvts);
    for (int m = 0; m < quarlow::numMacros; ++m)
    {
        // Arrays count macros and targets from 0, parameter ids from 1: m = 0 with t = 2 looks up
        // macro 1, target 3.
        const juce::String id (quarlow::params::macroValue (m + 1).id);
        macroParameters[static_cast<size_t> (m)] = apvts.getParameter (id);
        macroRawValues[static_cast<size_t> (m)] = apvts.getRawParameterValue (id);
        macroParameterIndices[static_cast<size_t> (m)] = findParameterIndex (id);
        for (int t = 0; t < quarlow::params::numTargets; ++t)
        {
            auto& found = macroTargetParameters[static_cast<size_t> (m)][static_cast<size_t> (t)];
            // The cast leaves destination null when the id is missing or its parameter is not a
            // choice, so users of the slot must allow for null.
            found.destination = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (quarlow::params::macroTargetDest (m + 1, t + 1).id));
            found.depth = apvts.getRawParameterValue (quarlow::params::macroTargetDepth (m + 1, t + 1).id);
        }
    }
    engine.bindMasterFxParameters (apvts);
    midiLearn.allocatePending();
    for (auto* parameter : rangedParameters)
    {
        if (parameter == nullptr)
            continue;
        apvts.addParameterListener (parameter->getParameterID(), &dirtyTracker);
        apvts.addParameterListener (parameter->getParameterID(), &lentSoundEdits);
    }

    {
        const juce::ScopedLock lock (macroLock);
        macros = quarlow::defaultMacros();
    }
    for (auto& value : macroValues)
        value.store (0.0f, std::memory_order_relaxed);

    loadInitPreset();
    startTimerHz (controllerTickHz);
}

QuarlowAudioProcessor::~QuarlowAudioProcessor()
{
    // Stopped first, so that no tick is left to start on members about to be destroyed.
    stopTimer();
    // Both listeners are declared after apvts and so are destroyed before it. Left registered,
    // they would be dangling pointers in the tree.
    for (auto* parameter : rangedParameters)
    {
        if (parameter == nullptr)
            continue;
        apvts.removeParameterListener (parameter->getParameterID(), &dirtyTracker);
        apvts.removeParameterListener (parameter->getParameterID(), &lentSoundEdits);
    }
}

const juce::String QuarlowAudioProcessor::getName() const { return "Quarlow"; }

void QuarlowAudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // Called between blocks only: the audio thread is not in processBlock meanwhile.
    readyToPlay.store (false, std::memory_order_release);
    if (! quarlow::isPlayableSampleRate (sampleRate))
    {
        refusePreparation ("Quarlow does not play at a sample rate of " + juce::String (sampleRate) + " Hz (it plays at "
                           + juce::String (quarlow::lowestSampleRate, 0) + " to " + juce::String (quarlow::highestSampleRate, 0)
                           + " Hz): its output stays silent.");
        return;
    }
    try
    {
        // A failed allocation leaves readyToPlay false, so a half-prepared engine is never
        // rendered.
        engine.prepare (sampleRate, maximumExpectedSamplesPerBlock);
    }
    catch (const std::bad_alloc&)
    {
        refusePreparation ("Quarlow could not get the memory to play at " + juce::String (sampleRate) + " Hz in blocks of "
                           + juce::String (maximumExpectedSamplesPerBlock) + " samples: its output stays silent.");
        return;
    }
    engine.reset();
    setLatencySamples (engine.getLatencySamples());
    heldNotes.clear();
    quarlow::preparePerformState (performState, sampleRate);
    refusalReported = false;
    // Stored last: the release pairs with the acquire in processBlock, so a block that sees true
    // also sees the finished preparation.
    readyToPlay.store (true, std::memory_order_release);
}

void QuarlowAudioProcessor::refusePreparation (const juce::String& reason)
{
    // The exchange sets the flag and returns its old value, so the first refusal logs and repeats
    // stay quiet until a preparation succeeds.
    if (std::exchange (refusalReported, true))
        return;
    juce::Logger::writeToLog (reason);
}

QuarlowAudioProcessor::BlockTempo QuarlowAudioProcessor::readBlockTempo() const noexcept
{
    BlockTempo tempo;
    // This fallback is limited to 40 to 240, so 300 becomes 240. A usable host tempo replaces it
    // below without that limit, and 300 from the host stays 300.
    if (tempoParameterValue != nullptr)
        tempo.bpm = juce::jlimit (40.0, 240.0, static_cast<double> (tempoParameterValue->load (std::memory_order_relaxed)));

    if (auto* host = getPlayHead())
    {
        if (const auto position = host->getPosition())
        {
            // A host that reports a zero, negative or non-finite tempo would stall or run away
            // every tempo-synced stage; the parameter's tempo stands in for it.
            if (const auto hostBpm = position->getBpm(); hostBpm.hasValue() && std::isfinite (*hostBpm) && *hostBpm > 0.0)
                tempo.bpm = tempo.hostBpm = *hostBpm;
            // Without a finite position ppq keeps its NaN default. Zero could not mark "none",
            // being a real position.
            if (const auto ppq = position->getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
                tempo.ppq = *ppq;
            tempo.playing = position->getIsPlaying();
        }
    }
    return tempo;
}

void QuarlowAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) QUARLOW_NONBLOCKING
{
    juce::ScopedNoDenormals noDenormals;
    const auto startTicks = juce::Time::getHighResolutionTicks();
    const int numSamples = buffer.getNumSamples();

    if (! buffer.hasBeenCleared())
        buffer.clear();
    // Unprepared, or refused at this rate: the engine's buffers do not fit what it would render.
    if (! readyToPlay.load (std::memory_order_acquire))
        return;

    // Whatever ran since the last block (a preparation, the master effects) counts as played.
    engineAtRest = false;
    // The exchange takes the request and clears it in one step, so a reset asked for during this
    // block is kept for the next.
    if (resetPending.exchange (false))
        resetPerformance();

    drainUiEvents();
    latchMacroValues();

    const auto tempo = readBlockTempo();
    // A store that took a lock could block the audio thread.
    static_assert (std::atomic<double>::is_always_lock_free);
    hostTempoBpm.store (tempo.hostBpm, std::memory_order_relaxed);
    engine.setHostBpm (static_cast<float> (tempo.bpm));
    engine.setDiodeLevel (soundDiodeLevel.load (std::memory_order_relaxed));
    // The floor of 20 touches only host tempos, as the parameter's is at least 40. At a host tempo
    // of 10 the engine gets 10 and the performance state 20.
    quarlow::setPerformTransport (performState, std::max (tempo.bpm, 20.0), tempo.ppq, tempo.playing);
    quarlow::updatePerformParameters (performState, performParameters.read());

    // Settled before rendering, because the result tells renderWithEvents whether to split the
    // block at keys.
    const bool performing = releaseOnPerformModeChange();
    renderWithEvents (buffer, midi, numSamples, performing);

    engine.processMasterEffects (buffer, getSampleRate());
    updateCpuLoad (startTicks, numSamples);
}

void QuarlowAudioProcessor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) QUARLOW_NONBLOCKING
{
    processBlock (buffer, midi);
    // Cleared afterwards, since processBlock renders into this same buffer.
    buffer.clear();
}

void QuarlowAudioProcessor::updateCpuLoad (juce::int64 startTicks, int numSamples) noexcept
{
    const double sampleRate = getSampleRate();
    if (sampleRate <= 0.0 || numSamples <= 0)
        return;

    const double elapsed = juce::Time::highResolutionTicksToSeconds (juce::Time::getHighResolutionTicks() - startTicks);
    const double blockSeconds = numSamples / sampleRate;
    if (blockSeconds <= 0.0)
        return;

    const double load = elapsed / blockSeconds * 100.0;
    // Smoothing by the block's length in seconds makes the reading settle in about one second
    // whatever the block size. For example, 480 samples at 48000 Hz last 10 ms; 2 ms of work is a
    // load of 20, alpha is 0.01, and a reading of 0 moves to 0.2.
    const double alpha = juce::jlimit (0.005, 0.5, blockSeconds);
    const float previous = cpuLoadPercent.load (std::memory_order_relaxed);
    cpuLoadPercent.store (static_cast<float> (previous + (load - previous) * alpha), std::memory_order_relaxed);
}

void QuarlowAudioProcessor::timerCallback()
{
    passControllerValuesToHost();
}

void QuarlowAudioProcessor::passControllerValuesToHost()
{
    midiLearn.flushToHost();
    // A mapping learnt while an audition runs is told once it ends: until then a save stores the
    // state taken when it began.
    const auto learnt = midiLearn.getLearntMappingCount();
    // Returning here leaves learntMappingsTold unchanged, so the difference survives an audition
    // and a later tick reports it. A count gone from 3 to 5 between ticks is told once.
    if (learnt == learntMappingsTold || runningAudition.load() != 0)
        return;
    learntMappingsTold = learnt;
    tellHostOfStateEdit();
}

void QuarlowAudioProcessor::beginTicksFromEditor()
{
    // Only the first editor stops the timer; further ones just raise the count, so each begin
    // needs its own endTicksFromEditor.
    if (editorsTicking++ == 0)
        stopTimer();
}

void QuarlowAudioProcessor::endTicksFromEditor()
{
    jassert (editorsTicking > 0);
    // The check keeps an unmatched call in a release build, where jassert does nothing, from
    // taking the count below zero.
    if (editorsTicking > 0 && --editorsTicking == 0)
        startTimerHz (controllerTickHz);
}

bool QuarlowAudioProcessor::hasEditor() const
{
    return quarlow::editorIsAvailable();
}

juce::AudioProcessorEditor* QuarlowAudioProcessor::createEditor()
{
    return quarlow::createEditorFor (*this);
}

bool QuarlowAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    if (layouts.outputBuses.isEmpty())
        return false;
    const auto& out = layouts.getMainOutputChannelSet();
    return out == juce::AudioChannelSet::stereo() || out == juce::AudioChannelSet::mono();
}

int QuarlowAudioProcessor::readScope (float* dest, int maxCount)
{
    return engine.readScope (dest, maxCount);
}

// The entry point JUCE's plug-in wrappers call for a new instance; the caller owns what it
// returns.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new QuarlowAudioProcessor();
}
