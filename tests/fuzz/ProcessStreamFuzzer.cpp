// A stream of host calls decoded from the input: blocks of any size up to the prepared maximum,
// MIDI at any sample, host automation, transport changes (tempo, position, play and stop,
// hostile values), editor events and a sample-rate change. Every block must come out finite and
// free of denormals.
#include "processor/presets/FactoryPresetFiles.h"
#include "support/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <cmath>
#include <cstdint>
#include <limits>

namespace
{
// Holds the transport that the command loop edits and the processor can read through getPosition.
// While absent is set the whole position is withheld, yet info keeps its values for when it
// returns.
class StreamPlayHead final : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        if (absent)
            return {};
        return info;
    }

    PositionInfo info;
    bool absent = false;
};

// Draws 0 to 5 give fixed values, 6 and 7 a finite double from the input. A NaN position or a
// tempo of -1e9 can thus reach the processor.
double hostileDouble (FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange (0, 7))
    {
        case 0: return std::numeric_limits<double>::quiet_NaN();
        case 1: return std::numeric_limits<double>::infinity();
        case 2: return -std::numeric_limits<double>::infinity();
        case 3: return 0.0;
        case 4: return -1.0e9;
        case 5: return 1.0e300;
        default: return input.ConsumeFloatingPoint<double>();
    }
}

// blockSize must be at least 1, or the range for the sample position is empty. In a block of 64
// the event lands on 0 to 63.
void addMidi (FuzzedDataProvider& input, juce::MidiBuffer& midi, int blockSize)
{
    const int at = input.ConsumeIntegralInRange (0, blockSize - 1);
    const int channel = input.ConsumeIntegralInRange (1, 16);
    const int a = input.ConsumeIntegralInRange (0, 127);
    const int b = input.ConsumeIntegralInRange (0, 127);
    switch (input.ConsumeIntegralInRange (0, 7))
    {
        case 0: midi.addEvent (juce::MidiMessage::noteOn (channel, a, static_cast<juce::uint8> (b)), at); break;
        case 1: midi.addEvent (juce::MidiMessage::noteOff (channel, a, static_cast<juce::uint8> (b)), at); break;
        // The two 7-bit draws join to 0 to 16383; a = 64 and b = 0 give 8192, the centre.
        case 2: midi.addEvent (juce::MidiMessage::pitchWheel (channel, a * 128 + b), at); break;
        case 3: midi.addEvent (juce::MidiMessage::controllerEvent (channel, a, b), at); break;
        case 4: midi.addEvent (juce::MidiMessage::channelPressureChange (channel, a), at); break;
        case 5: midi.addEvent (juce::MidiMessage::aftertouchChange (channel, a, b), at); break;
        case 6: midi.addEvent (juce::MidiMessage::programChange (channel, a), at); break;
        default:
        {
            // Raw bytes, as a host may pass them on: anything from one to three bytes.
            const std::uint8_t raw[3] { static_cast<std::uint8_t> (0x80 | a), static_cast<std::uint8_t> (b), static_cast<std::uint8_t> (a) };
            // The length is drawn apart from the status byte: a = 16 gives 0x90, a note-on, which
            // a length of 1 leaves without note and velocity.
            midi.addEvent (raw, input.ConsumeIntegralInRange (1, 3), at);
            break;
        }
    }
}
} // namespace

// Plays up to 64 blocks, each taking its size and commands from the input before it is rendered
// and checked. Empty input renders no block.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace quarlow::fuzz;
    constexpr int maxBlock = 512;
    static const double rates[] { 44100.0, 48000.0, 96000.0, 192000.0 };
    // Loaded once and kept for later inputs; when it is null, the preset step below is skipped.
    static const auto initPreset = quarlow::presets::loadFactoryPresetXml ("init_clean.xml");

    auto& processor = sharedProcessor();
    FuzzedDataProvider input (data, size);

    // Every input starts from the start-up sound with nothing held.
    StreamPlayHead playHead;
    processor.setPlayHead (&playHead);
    if (initPreset != nullptr)
        processor.loadPresetXml (*initPreset);
    double rate = rates[input.ConsumeIntegralInRange (0, 3)];
    // Records the rate and block size in the base class, which a direct call to prepareToPlay does
    // not do, so the two calls go together.
    processor.setRateAndBufferSizeDetails (rate, maxBlock);
    processor.prepareToPlay (rate, maxBlock);
    processor.queueAllNotesOff();

    const auto& parameters = processor.getParameters();
    juce::AudioBuffer<float> buffer (2, maxBlock);
    juce::MidiBuffer midi;

    for (int block = 0; block < 64 && input.remaining_bytes() > 0; ++block)
    {
        const int blockSize = input.ConsumeIntegralInRange (1, maxBlock);
        midi.clear();
        const int commands = input.ConsumeIntegralInRange (0, 8);
        for (int c = 0; c < commands && input.remaining_bytes() > 0; ++c)
        {
            switch (input.ConsumeIntegralInRange (0, 9))
            {
                case 0: case 1: case 2:
                    addMidi (input, midi, blockSize);
                    break;
                case 3: case 4:
                {
                    auto* parameter = parameters[input.ConsumeIntegralInRange (0, parameters.size() - 1)];
                    parameter->setValueNotifyingHost (input.ConsumeProbability<float>());
                    break;
                }
                case 5:
                    playHead.info.setBpm (hostileDouble (input));
                    break;
                case 6:
                    playHead.info.setPpqPosition (hostileDouble (input));
                    break;
                case 7:
                    playHead.info.setIsPlaying (input.ConsumeBool());
                    playHead.absent = input.ConsumeIntegralInRange (0, 7) == 0;
                    break;
                case 8:
                    // Notes run from -5 to 140, past both ends of MIDI's 0 to 127. The note-off
                    // draws its own number, so it may name a different note.
                    processor.queueNoteOn (input.ConsumeIntegralInRange (-5, 140), input.ConsumeFloatingPoint<float>());
                    processor.queueNoteOff (input.ConsumeIntegralInRange (-5, 140));
                    processor.setLatchNotes (input.ConsumeBool());
                    processor.setPreviewLoopEnabled (input.ConsumeBool());
                    processor.queuePitchBend (input.ConsumeFloatingPoint<float>());
                    break;
                default:
                    if (input.ConsumeIntegralInRange (0, 15) == 0)
                    {
                        // A host changing the sample rate between blocks, without releasing.
                        rate = rates[input.ConsumeIntegralInRange (0, 3)];
                        processor.setRateAndBufferSizeDetails (rate, maxBlock);
                        processor.prepareToPlay (rate, maxBlock);
                    }
                    else
                    {
                        processor.setPatternStep (input.ConsumeIntegralInRange (0, 127), input.ConsumeIntegralInRange (-1, 127),
                                                  input.ConsumeBool(), input.ConsumeBool(), input.ConsumeFloatingPoint<float>());
                    }
                    break;
            }
        }

        // Refers to the first blockSize samples of buffer without copying, so processBlock gets
        // exactly the length that the MIDI positions were drawn for.
        juce::AudioBuffer<float> view (buffer.getArrayOfWritePointers(), 2, blockSize);
        processor.processBlock (view, midi);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
            {
                const float x = view.getSample (ch, i);
                // Checked first, since NaN would fail the denormal test too and be reported as the
                // wrong problem.
                require (std::isfinite (x), "output sample is not finite");
                // min() is the smallest normal float, about 1.18e-38, so 1e-40 fails while exact
                // zero passes.
                require (x == 0.0f || std::abs (x) >= std::numeric_limits<float>::min(), "output sample is denormal");
            }

        // Moves the position on as a playing host would: 512 samples at 48000 Hz and 120 bpm add
        // about 0.0213 quarter notes. A negative tempo runs it backwards; a NaN or infinite value
        // halts it until a command replaces that value.
        if (playHead.info.getIsPlaying())
            if (const auto ppq = playHead.info.getPpqPosition(); ppq.hasValue() && std::isfinite (*ppq))
                if (const auto bpm = playHead.info.getBpm(); bpm.hasValue() && std::isfinite (*bpm))
                    playHead.info.setPpqPosition (*ppq + blockSize / rate * *bpm / 60.0);
    }

    // playHead is local to this call, so the processor must let go of its address before the
    // function returns.
    processor.setPlayHead (nullptr);
    return 0;
}
