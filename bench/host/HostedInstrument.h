#pragma once

#include <string>
#include <vector>

// A synth plug-in loaded through a host's API, as the host comparison plays it: MIDI notes in,
// a stereo block out, at one rate and block size.
namespace quarlow::bench
{
struct NoteEvent
{
    int offset; // within the block
    int note;
    int velocity; // 0: note-off
};

class HostedInstrument
{
public:
    virtual ~HostedInstrument() = default;
    virtual std::string name() const = 0;
    // One block: the events (in order of offset) then the audio into left and right.
    virtual void process (const std::vector<NoteEvent>& events, float* left, float* right, int numSamples) = 0;
};
} // namespace quarlow::bench
