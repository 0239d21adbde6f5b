// Preset file bytes through the guarded XML parser into applyPresetXml, keeping the pattern for
// inputs of odd length. Whatever was applied must play cleanly and leave the processor's own
// parameter tree in place, so that saving and restoring keep working.
#include "processor/state/GuardedXmlParser.h"
#include "support/FuzzSupport.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace quarlow::fuzz;
    auto& processor = sharedProcessor();
    if (size > 1 << 20)
        return -1;

    const auto xml = quarlow::xml::parseXmlBytes (reinterpret_cast<const char*> (data), static_cast<int> (size));
    if (xml == nullptr)
        return 0;

    processor.applyPresetXml (*xml, (size & 1) != 0);
    require (processor.apvts.state.hasType ("PARAMS"), "a preset replaced the parameter tree's type");
    require (processor.getPatternLength() >= 1 && processor.getPatternLength() <= 128, "pattern length out of range");
    requireCleanRender (processor);

    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    require (saved.getSize() > 0, "nothing saved after a preset load");
    return 0;
}
