#pragma once

namespace quarlow::resources
{
// The embedded resource of exactly this name (file name with "." turned into "_"), or null with
// size 0. The generated lookup matches by hash only, so an unknown name could otherwise
// return another resource's bytes.
const char* getNamedResource (const char* resourceName, int& dataSize) noexcept;
} // namespace quarlow::resources
