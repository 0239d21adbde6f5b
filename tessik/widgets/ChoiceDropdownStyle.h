#pragma once

namespace tessik::widgets
{
// The component properties by which a ChoiceDropdown asks the application's look-and-feel for a
// compact or a header combo box (both bool; the second compact name is read as the first).
inline constexpr const char* compactChoiceProperty = "tessik.compactChoice";
inline constexpr const char* compactChoicePropertyAlt = "quarlow.compactChoice";
inline constexpr const char* headerChoiceProperty = "tessik.headerChoice";
} // namespace tessik::widgets
