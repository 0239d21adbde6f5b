#include "ChoiceMenu.h"

namespace tessik::apvts
{
void populateChoiceMenu (juce::PopupMenu& menu, juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                         const juce::StringArray& labels)
{
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterId));
    if (choice == nullptr)
        return;
    const int count = choice->choices.size();
    if (! labels.isEmpty() && labels.size() != count)
        return;

    const int current = choice->getIndex();
    for (int i = 0; i < count; ++i)
    {
        juce::PopupMenu::Item item (labels.isEmpty() ? choice->choices[i] : labels[i]);
        // The framework never triggers an item whose id is 0, so each takes its index + 1: that
        // is also the id a caller names to show the current choice first.
        item.itemID = i + 1;
        item.isTicked = i == current;
        // Looks the parameter up again: the menu may outlive a rebuilt tree entry.
        item.action = [&tree, parameterId, i]
        {
            auto* target = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterId));
            if (target == nullptr)
                return;
            const int n = target->choices.size();
            if (n < 2 || target->getIndex() == i)
                return;
            target->beginChangeGesture();
            target->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, (float) i / (float) (n - 1)));
            target->endChangeGesture();
        };
        menu.addItem (std::move (item));
    }
}
} // namespace tessik::apvts
