#include "PresetPreviewController.h"

#include "PresetLoadFailure.h"
#include "PresetXmlSource.h"
#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::ui::views
{
PresetPreviewController::PresetPreviewController (QuarlowAudioProcessor& p, Clock c)
    : processor (p), clock (c ? std::move (c) : Clock ([] { return juce::Time::getMillisecondCounterHiRes(); }))
{
}

PresetPreviewController::~PresetPreviewController()
{
    onStateChanged = nullptr;
    stop();
}

int PresetPreviewController::idleState() const noexcept
{
    return entryAvailable ? ready : none;
}

void PresetPreviewController::setEntry (const presets::PresetEntry* newEntry)
{
    // The same candidate shown again (another category or search that keeps it first) goes on
    // playing: marked ready, the running preview would never reach its end and give the sound back.
    // The key decides with the address: a rescan frees the user entries, and another preset's
    // entry may take the freed address of the one playing.
    const bool sameCandidate = newEntry == entry && (newEntry == nullptr || newEntry->xml == entryKey);
    if (sameCandidate && state == playing)
        return;
    if (! sameCandidate)
        stop();
    entry = newEntry;
    entryAvailable = entry != nullptr && entry->available;
    entryKey = entry != nullptr ? entry->xml : juce::String();
    noteStarted = false;
    state = idleState();
}

void PresetPreviewController::toggle()
{
    if (state == playing)
        stop();
    else if (state == ready)
        start();
}

int PresetPreviewController::noteForTags (const juce::StringArray& tags)
{
    for (const auto& tag : tags)
    {
        for (const char* word : { "bass", "sub", "reese" })
            if (tag.containsIgnoreCase (word))
                return 36;
        for (const char* word : { "lead", "pluck", "bell" })
            if (tag.containsIgnoreCase (word))
                return 60;
        for (const char* word : { "pad", "texture" })
            if (tag.containsIgnoreCase (word))
                return 48;
    }
    return 48;
}

void PresetPreviewController::start()
{
    if (state == playing)
        stop();
    if (entry == nullptr || ! entryAvailable)
    {
        state = none;
        return;
    }
    // The file may have changed since it was listed: the preview is then no longer to be had.
    const auto fail = [this] (const juce::XmlElement* document)
    {
        state = none;
        if (onStateChanged)
            onStateChanged();
        if (onFailed)
            onFailed (presetLoadFailureMessage (document));
    };
    const auto xml = loadPresetXmlForKey (entry->xml);
    if (xml == nullptr)
    {
        fail (nullptr);
        return;
    }

    // The user's sound is put aside before the notes are cleared: the audio thread's clearing
    // also switches the preview loop off, and that switch belongs to the user's sound.
    token = processor.beginAudition (*xml);
    if (token == 0)
    {
        fail (xml.get());
        return;
    }
    processor.queueAllNotesOff();
    note = noteForTags (entry->tags);
    processor.queueNoteOn (note, velocity);
    noteOffSent = false;
    startTime = clock();
    noteStarted = true;
    state = playing;
    startTimerHz (30);
    if (onStateChanged)
        onStateChanged();
}

void PresetPreviewController::tick()
{
    if (state != playing)
        return;
    // A host that loaded a state took the preview away: nothing left to give back.
    if (! processor.isAuditionRunning (token))
    {
        stop();
        return;
    }
    const double elapsed = clock() - startTime;
    if (! noteOffSent && elapsed >= noteOffMs)
    {
        if (note >= 0)
            processor.queueNoteOff (note);
        noteOffSent = true;
    }
    if (elapsed >= restoreMs)
        stop();
}

void PresetPreviewController::stop()
{
    stopTimer();
    if (noteStarted && note >= 0)
        processor.queueNoteOff (note);
    if (token != 0)
        processor.endAudition (token);
    token = 0;
    note = -1;
    noteOffSent = false;
    noteStarted = false;
    state = idleState();
    if (onStateChanged)
        onStateChanged();
}
} // namespace quarlow::ui::views
