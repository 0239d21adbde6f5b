#include "ScrubField.h"

#include <cmath>

namespace tessik::widgets
{
// What the shared value-control menu leaves to the field: a paste goes through the field's own
// parser, and a value that is not finite changes nothing.
std::optional<double> ScrubField::valueFromPastedText (const juce::String& text) const
{
    if (auto value = parse (text); value && std::isfinite (*value))
        return value;
    return std::nullopt;
}
} // namespace tessik::widgets
