#pragma once

#include "SettingsValues.h"

namespace quarlow::ui
{
// What a settings file's bytes hold.
struct SettingsDocument
{
    SettingsValues values;
    // Not a whole, well-formed settings document: values holds what could be read of it, and the
    // bytes are worth keeping before anything replaces them.
    bool damaged = false;
};

// The keys and values of a settings file (a "PROPERTIES" root with one "VALUE" element per key,
// the value in "val" or, for values that are XML themselves, as the element's child). From a
// damaged file as much is read as can be: bytes that are no UTF-8 become U+FFFD and cost only
// themselves, and when the document still does not parse, each whole "VALUE" element is read on
// its own. Empty bytes are an empty document. Linear in the size of the bytes.
SettingsDocument parseSettingsDocument (const void* data, size_t size);

// The settings document of these values as UTF-8 bytes, as parseSettingsDocument reads it.
juce::MemoryBlock settingsDocumentBytes (const SettingsValues& values);
} // namespace quarlow::ui
