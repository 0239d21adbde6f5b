#pragma once

#include <functional>

namespace quarlow::presets
{
// Finds an embedded resource by exact name: its bytes and size, or null with size 0.
// The product passes quarlow::resources::getNamedResource; tests pass fixtures.
using ResourceLookup = std::function<const char* (const char* resourceName, int& dataSize)>;
} // namespace quarlow::presets
