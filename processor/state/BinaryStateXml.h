#pragma once

#include <juce_core/juce_core.h>
#include <memory>

namespace quarlow
{
// Unpacks the framework's binary state form (a tag, a length and the XML text) through the
// guarded XML parser: host state is outside input, and the framework's own parser can be made
// to exhaust the stack by entity definitions or deep nesting.
std::unique_ptr<juce::XmlElement> readXmlFromBinaryState (const void* data, int sizeInBytes);
} // namespace quarlow
