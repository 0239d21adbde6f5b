#pragma once

#include "clap/helpers/Plugin.h"
#include "EditorTick.h"
#include "FrameworkLifetime.h"
#include "HeldKeyTracker.h"
#include "HostEventLoop.h"
#include "HostValueNotices.h"
#include "ParamChangeQueue.h"
#include "processor/realtime/RealtimeContract.h"
#include "TransportSnapshot.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <atomic>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quarlow::ui::hosting
{
class EmbeddedWindowErrors;
}

// Makes one framework processor a CLAP plug-in: lifecycle, audio and events, parameters, state,
// ports, latency, tail, render mode, note names, track information and the editor inside the host's
// window. It talks to the processor
// through the framework's AudioProcessor interface, and writes the raw parameter values of a
// processor that offers them (quarlow::RawParameterValueAccess).
class ClapJuceWrapper final : public clap::helpers::Plugin,
                              private juce::AudioProcessorListener,
                              private juce::AudioPlayHead
{
public:
    ClapJuceWrapper (const clap_host_t* host, std::unique_ptr<juce::AudioProcessor> processorToWrap);
    ~ClapJuceWrapper() override;

    // One parameter as the host sees it. The entry's address is the parameter's cookie.
    struct JUCEParameterVariant
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        juce::RangedAudioParameter* rangedParameter = nullptr; // the same object when it is ranged
        std::atomic<float>* rawValue = nullptr;               // what the processor's audio code reads, if it says
        clap_id clapId = 0;
    };

    struct NoteName
    {
        juce::String name;
        std::int16_t key = 0;
        std::int16_t channel = 0;
    };

    // The plug-in window inside the host's window, holding the processor's editor.
    class EditorWrapperComponent;

    // A rectangle in the editor's pixels as the host sees it: times the host's scale, unless
    // that scale is 1 (within 0.001).
    juce::Rectangle<int> scaleRectangle (juce::Rectangle<int> rectangle) const noexcept;

    // The largest block the processor is prepared for; longer host blocks are processed in parts.
    static constexpr std::uint32_t maxProcessorBlock = 8192;
    // MIDI of one part of a block, reserved at activation: room for thousands of events, and for
    // the longest system exclusive message taken. A part with more is played in pieces.
    static constexpr int midiReserveBytes = 65536 + 1024;
    // The longest system exclusive message taken. The framework's MIDI buffer finds where a new
    // message goes by stepping over each entry's whole size (its bytes plus a 4-byte position
    // and a 2-byte length) counted in 16 bits: an entry of a message of more bytes than this
    // wraps that count, and the buffer is then read from the middle of a message (a crash, or
    // a loop without end on the audio thread).
    static constexpr std::uint32_t longestSysexBytes = 0xFFFF - sizeof (std::int32_t) - sizeof (std::uint16_t);
    // A state larger than this is not a state of ours; reading stops there.
    static constexpr std::size_t maxStateBytes = 64u * 1024u * 1024u;

private:
    // Work the main thread does on behalf of the processor's change notifications.
    enum MainThreadTask : std::uint32_t
    {
        taskLatencyRestart = 1u << 0,
        taskRescanValues = 1u << 1,
        taskMarkDirty = 1u << 2,
        taskRescanInfo = 1u << 3,
        taskSyncEventLoopFds = 1u << 4,
    };

    // ---- lifecycle and audio (ClapJuceWrapper.cpp, ClapJuceWrapperProcess.cpp) ----
    bool init() noexcept override;
    bool activate (double rate, std::uint32_t minFrames, std::uint32_t maxFrames) noexcept override;
    void deactivate() noexcept override {}
    static std::string formatSampleRate (double rate);
    bool startProcessing() noexcept override { return true; }
    void stopProcessing() noexcept override {}
    void reset() noexcept override;
    clap_process_status process (const clap_process_t* process) noexcept QUARLOW_NONBLOCKING override;
    void runMainThreadTask (std::uint32_t task) noexcept override;
    void onMainThread() noexcept override;
    // What on_main_thread does, also on the editor's tick: the host's values for the editor's
    // controls, and the processor's notifications still waiting for the host.
    void takeUpMainThreadWork() noexcept;

    void processEvent (const clap_event_header_t* event, std::uint32_t offset) noexcept;
    void processNoteEvent (const clap_event_header_t& event, int samplePosition) noexcept;
    void processMidiEvent (const clap_event_header_t& event, int samplePosition) noexcept;
    // Adds one message at samplePosition of the current part. Where the buffer is full, plays
    // what it holds up to that position first (which moves the position to the new part's start).
    bool addMidi (const std::uint8_t* bytes, int size, int& samplePosition) noexcept;
    bool playMidiSoFar (int& samplePosition) noexcept;
    void renderPart (const clap_process_t& process, std::uint32_t start, std::uint32_t length) noexcept;
    void pushProducedMidi (const clap_output_events_t* out, std::uint32_t start) noexcept;

    // juce::AudioPlayHead
    juce::Optional<PositionInfo> getPosition() const override;
    bool canControlTransport() override { return false; }
    void transportPlay (bool) override {}
    void transportRecord (bool) override {}
    void transportRewind() override {}

    // juce::AudioProcessorListener
    void audioProcessorParameterChanged (juce::AudioProcessor*, int parameterIndex, float newValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override;
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int parameterIndex) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int parameterIndex) override;

    // ---- parameters (ClapJuceWrapperParams.cpp) ----
    bool implementsParams() const noexcept override { return true; }
    std::uint32_t paramsCount() const noexcept override;
    bool paramsInfo (std::uint32_t index, clap_param_info_t* info) const noexcept override;
    bool paramsValue (clap_id id, double* value) noexcept override;
    bool paramsValueToText (clap_id id, double value, char* buffer, std::uint32_t capacity) noexcept override;
    bool paramsTextToValue (clap_id id, const char* text, double* value) noexcept override;
    void paramsFlush (const clap_input_events_t* in, const clap_output_events_t* out) noexcept override;
    // The part of a flush that may run on the audio thread: the editor's changes out, the host's in.
    void exchangeFlushedEvents (const clap_input_events_t* in, const clap_output_events_t* out) noexcept QUARLOW_NONBLOCKING;
    bool isValidParamId (clap_id id) const noexcept override;

    void buildParameterMaps();
    clap_id clapIdFromParameterIndex (int index) const noexcept;
    const JUCEParameterVariant* findParamVariant (clap_id id) const noexcept;
    const JUCEParameterVariant* variantForEvent (const clap_event_param_value_t& event) const noexcept;
    void applyHostParamValue (const clap_event_param_value_t& event) noexcept;
    void announceHostValues() noexcept;
    void flushUiParamChanges (const clap_output_events_t* out) noexcept;
    void queueParamChange (std::uint32_t eventType, int parameterIndex, float normalisedValue) noexcept;
    void requestHostFlush() noexcept;
    bool isHostValueBeingApplied() const noexcept;

    // ---- state, ports, latency, tail, render, note names, track info (ClapJuceWrapperState.cpp,
    //      ClapJuceWrapperPorts.cpp) ----
    bool implementsState() const noexcept override { return true; }
    bool stateSave (const clap_ostream_t* stream) noexcept override;
    bool stateLoad (const clap_istream_t* stream) noexcept override;
    bool isStateOfThisProcessor (const juce::MemoryBlock& candidate);

    bool implementsAudioPorts() const noexcept override { return true; }
    std::uint32_t audioPortsCount (bool isInput) const noexcept override;
    bool audioPortsInfo (std::uint32_t index, bool isInput, clap_audio_port_info_t* info) const noexcept override;

    bool implementsNotePorts() const noexcept override { return true; }
    std::uint32_t notePortsCount (bool isInput) const noexcept override;
    bool notePortsInfo (std::uint32_t index, bool isInput, clap_note_port_info_t* info) const noexcept override;

    bool implementsLatency() const noexcept override { return true; }
    std::uint32_t latencyGet() const noexcept override;

    bool implementsTail() const noexcept override { return true; }
    std::uint32_t tailGet() const noexcept override;

    bool implementsRender() const noexcept override { return true; }
    bool renderSetMode (clap_plugin_render_mode mode) noexcept override;

    bool implementsNoteName() const noexcept override { return true; }
    std::uint32_t noteNameCount() noexcept override;
    bool noteNameGet (std::uint32_t index, clap_note_name_t* noteName) noexcept override;

    bool implementsTrackInfo() const noexcept override { return true; }
    void trackInfoChanged() noexcept override;

    bool implementsTimerSupport() const noexcept override { return true; }
    void onTimer (clap_id timerId) noexcept override;
    bool implementsPosixFdSupport() const noexcept override { return true; }
    void onPosixFd (int fd, clap_posix_fd_flags_t flags) noexcept override;

    // ---- editor embedding (ClapJuceWrapperGui.cpp) ----
    bool implementsGui() const noexcept override { return processor->hasEditor(); }
    bool guiIsApiSupported (const char* api, bool isFloating) noexcept override;
    bool guiCreate (const char* api, bool isFloating) noexcept override;
    void guiDestroy() noexcept override;
    bool guiSetScale (double scale) noexcept override;
    bool guiGetSize (std::uint32_t* width, std::uint32_t* height) noexcept override;
    bool guiCanResize() noexcept override;
    bool guiGetResizeHints (clap_gui_resize_hints_t* hints) noexcept override;
    bool guiAdjustSize (std::uint32_t* width, std::uint32_t* height) noexcept override;
    bool guiSetSize (std::uint32_t width, std::uint32_t height) noexcept override;
    bool guiSetParent (const clap_window_t* window) noexcept override;
    bool guiShow() noexcept override;

    //==============================================================================
    framework_lifetime::Hold frameworkHold;
    std::unique_ptr<juce::AudioProcessor> processor;

    std::atomic<bool> latencyChangePending { false };
    // The thread that is handing a host value (or a host state) to the processor: the
    // processor's notifications on that thread are not sent back to the host.
    std::atomic<juce::Thread::ThreadID> hostValueThread { nullptr };
    // The thread of the latest process call: the host's request_flush must not be called from it.
    std::atomic<juce::Thread::ThreadID> audioThread { nullptr };

    juce::MidiBuffer midiBuffer;
    std::size_t midiCapacityBytes = 0; // reserved at activation
    // The block being processed (only during process) and the samples of its current part that
    // midiBuffer's positions count from.
    const clap_process_t* currentProcess = nullptr;
    std::uint32_t partStart = 0;
    std::uint32_t partEnd = 0;
    HeldKeyTracker heldKeys;
    // Keys let go since the latest note-on: the one voice may still be sounding the release of
    // one of them, so a choke of such a key silences it; a choke of any other key leaves it.
    HeldKeyTracker releasedKeys;
    TransportSnapshot transport;
    std::uint32_t preparedBlockSize = 0;

    juce::CriticalSection stateLock;
    juce::MemoryBlock stateBlock;

    ParamChangeQueue uiParamChangeQueue;
    std::vector<JUCEParameterVariant> variants;           // index order; never resized after construction
    std::unique_ptr<HostValueNotices> hostValueNotices;   // parallel to variants
    std::unordered_map<clap_id, std::size_t> idMap;       // CLAP id -> entry of variants
    std::unordered_map<const juce::AudioProcessorParameter*, clap_id> parameterMap;
    std::unordered_set<clap_id> idSet;
    std::vector<clap_id> idsByIndex;

    std::vector<NoteName> noteNames;

    float editorScale = 1.0f;
    bool windowParented = false;
    // From the window's first embedding until it is gone; goes after it.
    std::unique_ptr<quarlow::ui::hosting::EmbeddedWindowErrors> embeddedWindowErrors;
    std::unique_ptr<EditorWrapperComponent> editorWrapper;
    // From gui create to destroy.
    EditorTick editorTick { hostAccess, [this] { takeUpMainThreadWork(); } };
    // From init to destroy: the framework's messages and timers run on the host's loop.
    HostEventLoop hostEventLoop;

    JUCE_DECLARE_NON_COPYABLE (ClapJuceWrapper)
};
