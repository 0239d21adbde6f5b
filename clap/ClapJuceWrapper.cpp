#include "ClapJuceWrapper.h"

#include "ClapDescriptor.h"
#include "EditorWrapperComponent.h"
#include "processor/PlaybackReadiness.h"
#include "processor/SampleRateLimit.h"
#include "ui/hosting/EmbeddedWindowErrors.h"

#include <sstream>

ClapJuceWrapper::ClapJuceWrapper (const clap_host_t* host, std::unique_ptr<juce::AudioProcessor> processorToWrap)
    : clap::helpers::Plugin (&quarlowClapDescriptor, host),
      processor (std::move (processorToWrap)),
      hostEventLoop (hostAccess, [this] { queueForMainThread (taskSyncEventLoopFds); })
{
    processor->setRateAndBufferSizeDetails (0.0, 0);
    processor->setPlayHead (this);
    processor->addListener (this);
    buildParameterMaps();
}

ClapJuceWrapper::~ClapJuceWrapper()
{
    editorTick.stop();
    editorWrapper.reset();
    embeddedWindowErrors.reset();
    hostEventLoop.stop();
    processor->removeListener (this);
    processor->setPlayHead (nullptr);
}

bool ClapJuceWrapper::init() noexcept
{
    // The framework's message thread is the thread it was started on; the host's main thread is
    // the one that matters for everything the framework does on "the message thread".
    if (hostAccess.isMainThread())
        juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    auto layout = processor->getBusesLayout();
    for (const bool isInput : { true, false })
        for (int i = 0; i < processor->getBusCount (isInput); ++i)
            if (auto* bus = processor->getBus (isInput, i))
                layout.getChannelSet (isInput, i) = bus->getDefaultLayout();
    processor->setBusesLayout (layout);

    // The processor's own timer needs the framework's messages running, editor or not.
    hostEventLoop.start();
    return true;
}

bool ClapJuceWrapper::activate (double rate, std::uint32_t, std::uint32_t maxFrames) noexcept
{
    // Refused before anything is prepared: at rates far above the highest, the processor's delay
    // lines alone would take gigabytes and preparing them minutes; below the lowest, its effects
    // would read outside their lines.
    if (! quarlow::isPlayableSampleRate (rate))
    {
        log (CLAP_LOG_ERROR, "Quarlow does not play at a sample rate of " + formatSampleRate (rate) + " Hz; it plays at rates from "
                                 + formatSampleRate (quarlow::lowestSampleRate) + " to " + formatSampleRate (quarlow::highestSampleRate)
                                 + " Hz");
        return false;
    }

    const int latencyBefore = processor->getLatencySamples();

    // A host may announce blocks of up to 2^31 - 1 frames; the processor's buffers are sized for
    // a sensible block and longer host blocks are processed in parts of that size.
    preparedBlockSize = juce::jlimit<std::uint32_t> (1, maxProcessorBlock, maxFrames);
    processor->setRateAndBufferSizeDetails (rate, static_cast<int> (preparedBlockSize));
    bool prepared = true;
    try
    {
        processor->prepareToPlay (rate, static_cast<int> (preparedBlockSize));
        midiBuffer.ensureSize (static_cast<size_t> (midiReserveBytes));
    }
    catch (const std::exception&)
    {
        prepared = false;
    }
    if (const auto* readiness = dynamic_cast<const quarlow::PlaybackReadiness*> (processor.get()))
        prepared = prepared && readiness->isReadyToPlay();
    if (! prepared)
    {
        log (CLAP_LOG_ERROR, "Quarlow could not get the memory to play at " + formatSampleRate (rate) + " Hz");
        return false;
    }

    midiBuffer.clear();
    midiCapacityBytes = static_cast<size_t> (midiReserveBytes);
    heldKeys.clear();
    releasedKeys.clear();
    transport.clear();

    // Latency may change only while activating, and the host may be told right here; a change
    // reported while active waits for the restart that follows.
    const bool latencyChanged = processor->getLatencySamples() != latencyBefore;
    if (latencyChangePending.exchange (false) || latencyChanged)
    {
        if (hostAccess.hasCompleteLatency())
        {
            hostAccess.requireMainThreadForHostCall ("latency.changed");
            hostAccess.latency->changed (hostAccess.host());
        }
        else
        {
            latencyChangePending = true;
        }
    }
    return true;
}

void ClapJuceWrapper::reset() noexcept
{
    midiBuffer.clear();
    heldKeys.clear();
    releasedKeys.clear();
    processor->reset();
}

std::string ClapJuceWrapper::formatSampleRate (double rate)
{
    std::ostringstream stream;
    stream << rate;
    return stream.str();
}

//==============================================================================
void ClapJuceWrapper::audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details)
{
    std::uint32_t tasks = 0;
    if (details.latencyChanged)
    {
        // During activation the activation itself reports it.
        if (isActivating())
            latencyChangePending = true;
        else
            tasks |= taskLatencyRestart;
    }
    if (details.programChanged)
        tasks |= taskRescanValues;
    if (details.nonParameterStateChanged)
        tasks |= taskMarkDirty;
    if (details.parameterInfoChanged)
        tasks |= taskRescanInfo;
    queueForMainThread (tasks);
}

void ClapJuceWrapper::onMainThread() noexcept
{
    if (! isBeingDestroyed())
        announceHostValues();
}

void ClapJuceWrapper::takeUpMainThreadWork() noexcept
{
    if (isBeingDestroyed())
        return;
    runCallbacksOnMainThread();
    announceHostValues();
}

void ClapJuceWrapper::runMainThreadTask (std::uint32_t task) noexcept
{
    if (isBeingDestroyed())
        return;

    const auto* host = hostAccess.host();
    switch (task)
    {
        case taskLatencyRestart:
            if (hostAccess.hasCompleteLatency())
            {
                latencyChangePending = true;
                hostAccess.requestRestart();
            }
            break;
        case taskRescanValues:
        case taskRescanInfo:
            if (hostAccess.hasCompleteParams())
            {
                hostAccess.requireMainThreadForHostCall ("params.rescan");
                hostAccess.params->rescan (host, task == taskRescanValues
                                                     ? CLAP_PARAM_RESCAN_VALUES
                                                     : CLAP_PARAM_RESCAN_VALUES | CLAP_PARAM_RESCAN_TEXT | CLAP_PARAM_RESCAN_INFO);
            }
            break;
        case taskSyncEventLoopFds:
            hostEventLoop.syncFds();
            break;
        case taskMarkDirty:
            if (hostAccess.state != nullptr)
            {
                if (hostAccess.state->mark_dirty != nullptr)
                {
                    hostAccess.requireMainThreadForHostCall ("state.mark_dirty");
                    hostAccess.state->mark_dirty (host);
                }
                else
                {
                    hostMisbehaving ("clap_host_state is partially implemented");
                }
            }
            break;
        default:
            break;
    }
}

// The framework's messages run here: whatever one of them throws stops at this boundary.
void ClapJuceWrapper::onTimer (clap_id timerId) noexcept
{
    try
    {
        if (! editorTick.onHostTimer (timerId))
            hostEventLoop.onTimer (timerId);
    }
    catch (...)
    {
        pluginMisbehaving ("a framework message failed with an exception");
    }
}

void ClapJuceWrapper::onPosixFd (int fd, clap_posix_fd_flags_t) noexcept
{
    try
    {
        hostEventLoop.onFd (fd);
    }
    catch (...)
    {
        pluginMisbehaving ("a framework message failed with an exception");
    }
}
