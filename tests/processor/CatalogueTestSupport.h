/*
 * Feeds named byte strings to code that takes a ResourceLookup, so a test can supply its own
 * resources, and decodes UTF-8 literals for comparing expected names.
 */
#pragma once

#include "processor/presets/ResourceLookup.h"
#include "support/CapturedLog.h"

#include <juce_core/juce_core.h>
#include <map>
#include <string>

namespace catalogue_test
{
using CapturedLog = quarlow::test::CapturedLog;

// A stand-in for the embedded resources: resource name -> bytes.
class FixtureResources
{
public:
    FixtureResources& with (const std::string& resourceName, const std::string& bytes)
    {
        files[resourceName] = bytes;
        return *this;
    }

    quarlow::presets::ResourceLookup lookup() const
    {
        // The lambda holds this and returns pointers into the map's strings, so the fixture must
        // outlive the lookup and every pointer it gave. An unknown name gives nullptr with size 0;
        // a null name is looked up as an empty one.
        return [this] (const char* name, int& size) -> const char* {
            size = 0;
            const auto found = files.find (name == nullptr ? std::string() : std::string (name));
            if (found == files.end())
                return nullptr;
            size = static_cast<int> (found->second.size());
            return found->second.data();
        };
    }

private:
    std::map<std::string, std::string> files;
};

inline juce::String utf8 (const char* text) { return juce::String (juce::CharPointer_UTF8 (text)); }

inline const char* const emDash = "\xe2\x80\x94";
inline const char* const middleDot = "\xc2\xb7";
} // namespace catalogue_test
