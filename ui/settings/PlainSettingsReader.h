#pragma once

#include "SettingsValues.h"

#include <optional>

namespace quarlow::ui
{
// The keys and values of a settings document in the plain form the program writes (an optional
// declaration, a "PROPERTIES" root holding only "VALUE" elements with quoted attributes and the
// predefined or numeric character references), read in one pass without building a tree: the
// framework's parser took most of the time of opening a large file. Nothing for any document
// outside that form (comments, child elements, other references, a value with a raw control
// character, an attribute written twice, anything cut off or malformed): the full parser reads
// those, and gives the same values for every document this reader accepts. text is UTF-8.
std::optional<SettingsValues> readPlainSettingsDocument (const char* text, size_t size);
} // namespace quarlow::ui
