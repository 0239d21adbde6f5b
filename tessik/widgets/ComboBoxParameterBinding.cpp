/*
 * Keeps a combo box and a parameter in step by spreading the item indexes evenly over the
 * normalised range. Parameter changes arrive in showValue, user picks in comboBoxChanged, and a
 * flag stops the first from setting off the second.
 */
#include "ComboBoxParameterBinding.h"

namespace tessik::widgets
{
ComboBoxParameterBinding::ComboBoxParameterBinding (juce::RangedAudioParameter& p, juce::ComboBox& box, juce::UndoManager* undoManager)
    : comboBox (box), binding (p, [this] (float value) { showValue (value); }, undoManager)
{
    binding.sendInitialUpdate();
    comboBox.addListener (this);
}

ComboBoxParameterBinding::~ComboBoxParameterBinding()
{
    comboBox.removeListener (this);
}

void ComboBoxParameterBinding::showValue (float newValue)
{
    const auto normalised = binding.getParameter().convertTo0to1 (newValue);
    // With five items, a normalised 0.5 gives 0.5 * 4 = index 2; comboBoxChanged reverses this as
    // 2 / 4.
    const auto index = juce::roundToInt (normalised * (float) (comboBox.getNumItems() - 1));
    if (index == comboBox.getSelectedItemIndex())
        return;

    // The notification must be synchronous: it reaches comboBoxChanged while the flag is still
    // set, so the value is not written back, and other listeners still hear of the change.
    const juce::ScopedValueSetter<bool> ignoring (ignoreCallbacks, true);
    comboBox.setSelectedItemIndex (index, juce::sendNotificationSync);
}

void ComboBoxParameterBinding::comboBoxChanged (juce::ComboBox*)
{
    if (ignoreCallbacks)
        return;

    const auto numItems = comboBox.getNumItems();
    const auto selected = (float) comboBox.getSelectedItemIndex();
    // A single item would divide by zero, so it stands for the bottom of the range.
    const auto normalised = numItems > 1 ? selected / (float) (numItems - 1) : 0.0f;
    binding.setValueAsCompleteGesture (binding.getParameter().convertFrom0to1 (normalised));
}
} // namespace tessik::widgets
