#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::hosting
{
// What may hold the keyboard in an editor embedded in a host's window: a text field (or a part of
// one), and whatever lies in a dialog that is open, whose Return and Escape must work. A button,
// knob, tab, page or the background never does there: the host's own keys (Space, Return, its
// shortcuts) must not press or change anything of the editor's after a click on one.
bool mayHoldKeysWhenEmbedded (const juce::Component& component);

// Whether the component is a text field or lies inside one.
bool isTextField (const juce::Component& component);
} // namespace quarlow::ui::hosting
