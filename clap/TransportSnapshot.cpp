/*
 * Publishes the host's transport as a row of 64-bit atomic words that another thread can turn back
 * into a JUCE position. store builds the row locally, moving the song position on by the sample
 * offset, then copies it out between two steps of the sequence counter. load accepts its copy only
 * if the counter was even and unchanged around it, then decodes what the transport flags declare
 * present. The two must agree on each word's encoding, and only one thread may store at a time.
 */
#include "TransportSnapshot.h"

#include <cmath>
#include <cstring>

namespace
{
constexpr double fixedPointFactor = 2147483648.0; // CLAP's beat and second time: 31 fractional bits

std::uint64_t bitsOf (double value) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &value, sizeof (bits));
    return bits;
}

double doubleFrom (std::uint64_t bits) noexcept
{
    double value = 0.0;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

std::uint64_t bitsOf (std::int64_t value) noexcept { return static_cast<std::uint64_t> (value); }
std::int64_t int64From (std::uint64_t bits) noexcept { return static_cast<std::int64_t> (bits); }

// Adds an amount in beats or seconds to a fixed-point time: 0.5 adds 1073741824. A result that is
// not finite leaves the time as it was.
std::int64_t advance (std::int64_t fixedPoint, double amount) noexcept
{
    const double moved = static_cast<double> (fixedPoint) + amount * fixedPointFactor;
    return std::isfinite (moved) ? static_cast<std::int64_t> (std::llround (moved)) : fixedPoint;
}
} // namespace

void TransportSnapshot::store (const clap_event_transport_t* transport, double sampleRate, std::uint32_t sampleOffset) noexcept
{
    // All zeros, so a null transport publishes present as 0 and load answers with no position.
    std::array<std::uint64_t, numFields> next {};
    if (transport != nullptr)
    {
        auto songBeats = transport->song_pos_beats;
        auto songSeconds = transport->song_pos_seconds;
        if (sampleOffset > 0 && sampleRate > 0.0)
        {
            const double seconds = sampleOffset / sampleRate;
            // A stopped transport keeps its position. While playing, 24000 samples at 48000 Hz add
            // 0.5 seconds, and at 120 BPM one beat.
            if ((transport->flags & CLAP_TRANSPORT_IS_PLAYING) != 0)
            {
                songSeconds = advance (songSeconds, seconds);
                if ((transport->flags & CLAP_TRANSPORT_HAS_TEMPO) != 0 && std::isfinite (transport->tempo))
                    songBeats = advance (songBeats, seconds * transport->tempo / 60.0);
            }
        }

        next[present] = 1;
        next[flags] = transport->flags;
        next[songPosBeats] = bitsOf (songBeats);
        next[songPosSeconds] = bitsOf (songSeconds);
        next[tempo] = bitsOf (transport->tempo);
        next[loopStartBeats] = bitsOf (transport->loop_start_beats);
        next[loopEndBeats] = bitsOf (transport->loop_end_beats);
        next[barStart] = bitsOf (transport->bar_start);
        next[barNumber] = static_cast<std::uint32_t> (transport->bar_number);
        // Numerator in the upper half, denominator in the lower 16 bits: 7/8 becomes 458760.
        next[timeSignature] = (static_cast<std::uint64_t> (transport->tsig_num) << 16) | transport->tsig_denom;
        next[rate] = bitsOf (sampleRate);
    }

    const auto start = sequence.load (std::memory_order_relaxed);
    // An odd counter tells readers a write is under way. The fence after it keeps the word stores
    // from becoming visible ahead of this mark.
    sequence.store (start + 1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    for (size_t i = 0; i < next.size(); ++i)
        words[i].store (next[i], std::memory_order_relaxed);
    sequence.store (start + 2, std::memory_order_release);
}

juce::Optional<juce::AudioPlayHead::PositionInfo> TransportSnapshot::load() const noexcept
{
    std::array<std::uint64_t, numFields> copy {};
    bool consistent = false;
    for (int attempt = 0; attempt < 64 && ! consistent; ++attempt)
    {
        const auto before = sequence.load (std::memory_order_acquire);
        // A write in progress uses up one of the 64 attempts.
        if ((before & 1u) != 0)
            continue;
        for (size_t i = 0; i < copy.size(); ++i)
            copy[i] = words[i].load (std::memory_order_relaxed);
        // Keeps the word reads ahead of the second counter read; otherwise a copy mixing two
        // writes could pass as consistent.
        std::atomic_thread_fence (std::memory_order_acquire);
        consistent = sequence.load (std::memory_order_relaxed) == before;
    }
    if (! consistent || copy[present] == 0)
        return {};

    const auto has = [&copy] (std::uint32_t flag) { return (copy[flags] & flag) != 0; };
    juce::AudioPlayHead::PositionInfo info;

    if (has (CLAP_TRANSPORT_HAS_TEMPO))
        info.setBpm (doubleFrom (copy[tempo]));
    if (has (CLAP_TRANSPORT_HAS_TIME_SIGNATURE))
        info.setTimeSignature (juce::AudioPlayHead::TimeSignature { static_cast<int> ((copy[timeSignature] >> 16) & 0xFFFFu),
                                                                    static_cast<int> (copy[timeSignature] & 0xFFFFu) });
    if (has (CLAP_TRANSPORT_HAS_BEATS_TIMELINE))
    {
        info.setPpqPosition (static_cast<double> (int64From (copy[songPosBeats])) / fixedPointFactor);
        info.setLoopPoints (juce::AudioPlayHead::LoopPoints { static_cast<double> (int64From (copy[loopStartBeats])) / fixedPointFactor,
                                                              static_cast<double> (int64From (copy[loopEndBeats])) / fixedPointFactor });
        info.setPpqPositionOfLastBarStart (static_cast<double> (int64From (copy[barStart])) / fixedPointFactor);
        // Narrowing to 32 bits before widening restores the sign: bar -1 is stored as 4294967295.
        info.setBarCount (static_cast<std::int64_t> (static_cast<std::int32_t> (static_cast<std::uint32_t> (copy[barNumber]))));
    }
    if (has (CLAP_TRANSPORT_HAS_SECONDS_TIMELINE))
    {
        const double seconds = static_cast<double> (int64From (copy[songPosSeconds])) / fixedPointFactor;
        info.setTimeInSeconds (seconds);
        const double samples = seconds * doubleFrom (copy[rate]);
        // The bound stays below the int64 limit of about 9.22e18, beyond which the cast is
        // undefined.
        if (std::isfinite (samples) && std::abs (samples) < 9.0e18)
            info.setTimeInSamples (static_cast<std::int64_t> (samples));
    }
    info.setIsPlaying (has (CLAP_TRANSPORT_IS_PLAYING));
    info.setIsRecording (has (CLAP_TRANSPORT_IS_RECORDING));
    info.setIsLooping (has (CLAP_TRANSPORT_IS_LOOP_ACTIVE));
    return info;
}
