#include "Utf8Repair.h"

namespace quarlow::ui
{
namespace
{
// The length of the well-formed sequence at bytes[0], or 0 when none starts there.
size_t wellFormedUtf8Length (const juce::uint8* bytes, size_t available) noexcept
{
    const auto lead = bytes[0];
    if (lead < 0x80)
        return 1;

    size_t length = 0;
    juce::uint8 low = 0x80, high = 0xbf; // the range of the second byte
    if (lead >= 0xc2 && lead <= 0xdf)
        length = 2;
    else if (lead >= 0xe0 && lead <= 0xef)
    {
        length = 3;
        if (lead == 0xe0)
            low = 0xa0; // no overlong forms
        else if (lead == 0xed)
            high = 0x9f; // no surrogates
    }
    else if (lead >= 0xf0 && lead <= 0xf4)
    {
        length = 4;
        if (lead == 0xf0)
            low = 0x90;
        else if (lead == 0xf4)
            high = 0x8f; // nothing past U+10FFFF
    }
    else
        return 0;

    if (available < length || bytes[1] < low || bytes[1] > high)
        return 0;
    for (size_t i = 2; i < length; ++i)
        if (bytes[i] < 0x80 || bytes[i] > 0xbf)
            return 0;
    return length;
}
} // namespace

juce::MemoryBlock withInvalidUtf8Replaced (const void* data, size_t size)
{
    static constexpr juce::uint8 replacement[] = { 0xef, 0xbf, 0xbd };
    const auto* bytes = static_cast<const juce::uint8*> (data);
    juce::MemoryOutputStream out (size + 16);
    size_t i = 0;
    while (i < size)
    {
        // Plain runs are copied whole.
        size_t run = i;
        size_t length = 0;
        while (run < size && (length = wellFormedUtf8Length (bytes + run, size - run)) != 0)
            run += length;
        out.write (bytes + i, run - i);
        if (run < size)
        {
            out.write (replacement, sizeof (replacement));
            ++run;
        }
        i = run;
    }
    return out.getMemoryBlock();
}
} // namespace quarlow::ui
