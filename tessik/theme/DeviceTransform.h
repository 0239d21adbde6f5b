#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace tessik::theme
{
// The transform from the user space of g to the pixels it draws into, where g draws with the
// framework's software renderer; nothing for any other kind of context.
std::optional<juce::AffineTransform> deviceTransform (juce::Graphics& g);
} // namespace tessik::theme
