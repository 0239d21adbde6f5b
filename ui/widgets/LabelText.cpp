/*
 * Updates a label only when the text differs and no edit is open, reporting whether it did.
 */
#include "LabelText.h"

namespace quarlow::ui::widgets
{
bool showLabelText (juce::Label& label, const juce::String& text)
{
    if (label.isBeingEdited() || label.getText() == text)
        return false;
    label.setText (text, juce::dontSendNotification);
    return true;
}
} // namespace quarlow::ui::widgets
