#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui::widgets
{
// Shows the text without notification unless the user is typing into the label (setting the
// text would close the editor and drop the typing) or it already shows it. True when it changed.
bool showLabelText (juce::Label& label, const juce::String& text);
} // namespace quarlow::ui::widgets
