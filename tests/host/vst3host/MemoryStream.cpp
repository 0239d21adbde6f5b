/*
 * Keeps a growing byte buffer with one position that reading, writing and seeking share. A write
 * leaves the position behind its last byte, so a reader has to go back to the start first. Reads
 * stop at the end of the data, while writes overwrite in place and extend it.
 */
#include "MemoryStream.h"

#include <algorithm>
#include <cstring>

namespace quarlow::vst3_host
{
using namespace Steinberg;

tresult PLUGIN_API MemoryStream::read (void* buffer, int32 numBytes, int32* numBytesRead)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    // The inner min keeps the unsigned subtraction from wrapping after a seek past the end: with
    // 10 bytes and position 12 it gives 10 - 10 = 0, a successful read of nothing.
    const auto count = std::min (static_cast<std::size_t> (numBytes), data.size() - std::min (position, data.size()));
    if (count > 0)
        std::memcpy (buffer, data.data() + position, count);
    position += count;
    if (numBytesRead != nullptr)
        *numBytesRead = static_cast<int32> (count);
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::write (void* buffer, int32 numBytes, int32* numBytesWritten)
{
    if (numBytes < 0 || (buffer == nullptr && numBytes > 0))
        return kInvalidArgument;
    const auto count = static_cast<std::size_t> (numBytes);
    // Bytes skipped by a seek past the end become zeros.
    if (data.size() < position + count)
        data.resize (position + count);
    if (count > 0)
        std::memcpy (data.data() + position, buffer, count);
    position += count;
    if (numBytesWritten != nullptr)
        *numBytesWritten = numBytes;
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::seek (int64 pos, int32 mode, int64* result)
{
    int64 base = 0;
    if (mode == kIBSeekCur)
        base = static_cast<int64> (position);
    else if (mode == kIBSeekEnd)
        base = static_cast<int64> (data.size());
    else if (mode != kIBSeekSet)
        return kInvalidArgument;
    // A refused seek leaves the position as it was.
    if (base + pos < 0)
        return kResultFalse;
    position = static_cast<std::size_t> (base + pos);
    if (result != nullptr)
        *result = static_cast<int64> (position);
    return kResultOk;
}

tresult PLUGIN_API MemoryStream::tell (int64* pos)
{
    if (pos == nullptr)
        return kInvalidArgument;
    *pos = static_cast<int64> (position);
    return kResultOk;
}
} // namespace quarlow::vst3_host
