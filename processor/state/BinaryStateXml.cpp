/*
 * Checks an eight-byte header, a little-endian tag and then a length, before handing the text
 * behind it to the guarded parser.
 */
#include "BinaryStateXml.h"
#include "GuardedXmlParser.h"

namespace quarlow
{
std::unique_ptr<juce::XmlElement> readXmlFromBinaryState (const void* data, int sizeInBytes)
{
    constexpr juce::uint32 magicXmlNumber = 0x21324356;
    if (data == nullptr || sizeInBytes <= 8 || juce::ByteOrder::littleEndianInt (data) != magicXmlNumber)
        return {};

    const auto stringLength = static_cast<int> (juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4)));
    if (stringLength <= 0)
        return {};

    // The stored length may exceed the bytes present: 100 bytes claiming 500 parse only 92.
    return xml::parseXmlBytes (static_cast<const char*> (data) + 8, std::min (sizeInBytes - 8, stringLength));
}
} // namespace quarlow
