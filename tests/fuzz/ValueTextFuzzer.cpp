// Typed values: quarlow::parseValueText over any text and range, and every parameter's
// getValueForText. A typed value is finite and inside its range; a parameter's text for a value
// reads back to that value's own text, as hosts and validators expect of value <-> text.
#include "processor/parameters/ParameterText.h"
#include "support/FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, size_t size)
{
    using namespace quarlow::fuzz;
    FuzzedDataProvider input (data, size);
    auto a = input.ConsumeFloatingPoint<double>();
    auto b = input.ConsumeFloatingPoint<double>();
    const auto parameterPick = input.ConsumeIntegral<std::uint16_t>();
    const auto bytes = input.ConsumeRemainingBytesAsString();
    // Hosts and text editors hand over valid text; that is what the parsers are for.
    if (! juce::CharPointer_UTF8::isValidString (bytes.data(), static_cast<int> (bytes.size())))
        return 0;
    const auto text = juce::String::fromUTF8 (bytes.data(), static_cast<int> (bytes.size()));

    if (std::isfinite (a) && std::isfinite (b))
    {
        if (b < a)
            std::swap (a, b);
        if (const auto value = quarlow::parseValueText (text, a, b))
            require (std::isfinite (*value) && *value >= a && *value <= b, "a typed value is outside its range");
    }

    const auto& parameters = sharedProcessor().getParameters();
    auto* parameter = parameters[parameterPick % parameters.size()];
    const float value = parameter->getValueForText (text);
    require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "getValueForText left 0 .. 1");

    const auto shown = parameter->getText (value, 1024);
    const float reread = parameter->getValueForText (shown);
    require (std::isfinite (reread) && reread >= 0.0f && reread <= 1.0f, "a shown value reads back outside 0 .. 1");
    require (parameter->getText (reread, 1024) == shown, "a shown value does not read back to the same text");
    return 0;
}
