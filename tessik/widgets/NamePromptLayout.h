#pragma once

#include <juce_graphics/juce_graphics.h>

namespace tessik::widgets::name_prompt_layout
{
// Where the name prompt's parts go inside its content: the title row, the message row when
// there is a message, the name field and the two buttons along the bottom, each apart from the
// next, so that the buttons never cover the field.
struct Parts
{
    juce::Rectangle<int> field, confirm, cancel;
};

// The content height that holds every part at its full size.
int contentHeight (bool hasMessage);

Parts layout (juce::Rectangle<int> contentBounds, bool hasMessage);
} // namespace tessik::widgets::name_prompt_layout
