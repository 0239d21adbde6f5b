#pragma once

#include "processor/presets/PresetEntry.h"
#include "tessik/widgets/FrameTimer.h"

#include <juce_events/juce_events.h>
#include <functional>

class QuarlowAudioProcessor;

namespace quarlow::ui::views
{
// Plays one note of a candidate preset and gives the user's sound back: the processor lends the
// candidate to the parameters (undo history, dirty flag, name and source stay the user's), the
// note goes off after 900 ms and the user's sound returns after 1700 ms, on a stop, on another
// entry and when the controller is destroyed. A host state load ends the preview by itself.
class PresetPreviewController : private tessik::widgets::FrameTimer
{
public:
    enum State { none = 0, ready = 1, playing = 2 };
    using Clock = std::function<double()>; // milliseconds

    static constexpr int noteOffMs = 900;
    static constexpr int restoreMs = 1700;
    static constexpr float velocity = 0.86f;

    explicit PresetPreviewController (QuarlowAudioProcessor& processor, Clock clock = {});
    ~PresetPreviewController() override;

    std::function<void()> onStateChanged;
    // A preview asked for that does not start: what the user is told.
    std::function<void (const juce::String& message)> onFailed;

    // A new entry stops a running preview first.
    void setEntry (const presets::PresetEntry* entry);
    const presets::PresetEntry* getEntry() const noexcept { return entry; }
    int getState() const noexcept { return state; }
    int getNote() const noexcept { return note; }

    // The preview button: stops while playing, starts while ready.
    void toggle();
    void start();
    void stop();
    // What the 30 Hz timer does; tests call it with their own clock.
    void tick();

    // 36 for bass, sub or reese; 60 for lead, pluck or bell; 48 for pad, texture or none.
    static int noteForTags (const juce::StringArray& tags);

private:
    void timerCallback() override { tick(); }
    int idleState() const noexcept;

    QuarlowAudioProcessor& processor;
    Clock clock;
    const presets::PresetEntry* entry = nullptr;
    // Taken when the entry is set: a rescan may free the old entry before the next one comes.
    bool entryAvailable = false;
    juce::String entryKey;
    int state = none;
    int token = 0;
    double startTime = 0.0;
    int note = -1;
    bool noteOffSent = false;
    bool noteStarted = false;
};
} // namespace quarlow::ui::views
