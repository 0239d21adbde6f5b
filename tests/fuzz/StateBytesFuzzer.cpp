// Host state bytes into setStateInformation. An input whose first byte is odd is taken as XML
// text and wrapped in the framework's binary state header, so that the fuzzer reaches the
// parameter tree, macros, pattern and MIDI-learn handling without first having to find the header.
// Whatever was loaded must play cleanly, and saving it must give a state that loads back to
// exactly the same saved bytes.
#include "support/FuzzSupport.h"

#include <cstdint>
#include <cstdio>

namespace
{
juce::MemoryBlock wrapAsBinaryState (const std::uint8_t* text, size_t size)
{
    juce::MemoryBlock block;
    const auto magic = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (0x21324356));
    const auto length = juce::ByteOrder::swapIfBigEndian (static_cast<juce::uint32> (size + 1));
    block.append (&magic, 4);
    block.append (&length, 4);
    block.append (text, size);
    block.append ("", 1);
    return block;
}
// Names the first line in which two saved states differ, for the crash report.
void reportFirstDifference (const juce::MemoryBlock& a, const juce::MemoryBlock& b)
{
    const auto xa = juce::AudioProcessor::getXmlFromBinary (a.getData(), static_cast<int> (a.getSize()));
    const auto xb = juce::AudioProcessor::getXmlFromBinary (b.getData(), static_cast<int> (b.getSize()));
    if (xa == nullptr || xb == nullptr)
        return;
    juce::StringArray la, lb;
    la.addLines (xa->toString());
    lb.addLines (xb->toString());
    for (int i = 0; i < std::max (la.size(), lb.size()); ++i)
        if (la[i] != lb[i])
        {
            std::fprintf (stderr, "saved:   %s\nresaved: %s\n", la[i].toRawUTF8(), lb[i].toRawUTF8());
            return;
        }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace quarlow::fuzz;
    auto& processor = sharedProcessor();
    if (size > 1 << 20)
        return -1;

    if (size > 0 && (data[0] & 1) != 0)
    {
        const auto block = wrapAsBinaryState (data + 1, size - 1);
        processor.setStateInformation (block.getData(), static_cast<int> (block.getSize()));
    }
    else
    {
        processor.setStateInformation (data, static_cast<int> (size));
    }

    require (processor.apvts.state.hasType ("PARAMS"), "the parameter tree lost its type");
    requireCleanRender (processor);

    juce::MemoryBlock saved, resaved;
    processor.getStateInformation (saved);
    processor.setStateInformation (saved.getData(), static_cast<int> (saved.getSize()));
    processor.getStateInformation (resaved);
    if (! (saved == resaved))
        reportFirstDifference (saved, resaved);
    require (saved == resaved, "a saved state does not load back to the same bytes");
    return 0;
}
