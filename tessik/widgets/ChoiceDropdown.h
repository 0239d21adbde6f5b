#pragma once

#include "ComboBoxParameterBinding.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace tessik::widgets
{
// The dropdown for a choice: one combo box that shows its popup inside the editor, optionally
// bound to a choice parameter (item id = choice index + 1). Compact and header styles are
// component properties that the program's look-and-feel reads.
class ChoiceDropdown : public juce::Component
{
public:
    class ContainedComboBox : public juce::ComboBox
    {
    public:
        explicit ContainedComboBox (ChoiceDropdown& owner);

        void showPopup() override;

        // The menu the popup shows: a copy of the items with the selected one ticked, or one
        // disabled "no choices" item.
        juce::PopupMenu buildPopupMenu();

        ChoiceDropdown& getOwner() const noexcept { return *owner; }

    private:
        ChoiceDropdown* owner;
    };

    // The text an item shows for a choice's own text.
    using ItemText = std::function<juce::String (const juce::String& choice)>;

    // Items named by itemText (the choices' own texts without one) before the binding shows the
    // chosen one: a box shows the text its item had when chosen, so an item renamed later would
    // leave the old text in the box until the choice changed.
    ChoiceDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::String label,
                    const ItemText& itemText = {});
    explicit ChoiceDropdown (juce::String label);
    ~ChoiceDropdown() override;

    void addItem (const juce::String& text, int itemId);
    void clear();
    ContainedComboBox& getComboBox() noexcept { return *comboBox; }
    int getSelectedId() const;
    void setSelectedId (int id, juce::NotificationType notification);
    void setJustificationType (juce::Justification justification);
    void setCompact (bool compact);
    // The styles by number: a field's own, or the compact right-aligned choice of a card's header.
    static constexpr int fieldStyle = 0, cardHeaderStyle = 1;
    void setHeaderStyle (int style);
    int getHeaderStyle() const noexcept { return headerStyle; }

    // The width that fits the widest item in the current style.
    int getIdealWidth() const;

    void resized() override;

private:
    void configure (const juce::String& label);

    std::unique_ptr<ContainedComboBox> comboBox;
    std::unique_ptr<ComboBoxParameterBinding> attachment;
    int headerStyle = fieldStyle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ChoiceDropdown)
};
} // namespace tessik::widgets
