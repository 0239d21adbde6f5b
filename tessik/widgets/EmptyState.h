#pragma once

#include "CommandButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// A placeholder for a view with nothing to show: an optional icon, a title, up to three lines of
// message and an optional action button, centred as one block.
class EmptyState : public juce::Component
{
public:
    using IconPainter = std::function<void (juce::Graphics&, const juce::Rectangle<float>&, juce::Colour)>;

    EmptyState();
    ~EmptyState() override;

    std::function<void()> onAction;

    void setTitle (juce::String title);
    void setMessage (juce::String message);
    // An empty text removes the action button.
    void setActionText (juce::String text);
    void setIcon (IconPainter painter);
    // Over a busy view (a grid with lines and marks) the block gets a plate of its own, so that
    // its text stands on one colour; off by default.
    void setBackdrop (bool shouldHaveBackdrop);

    CommandButton* getActionButton() const noexcept { return actionButton.get(); }

    // The message's height at a width: whole 24-pixel lines, 1 to 3, or 0 without a message.
    int messageHeight (int width) const;
    // The block that holds the icon, title, message and button.
    juce::Rectangle<int> blockBounds() const;
    // The plate behind the block, within the bounds; empty without a backdrop.
    juce::Rectangle<int> backdropBounds() const;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void rebuildActionButton();
    int contentHeight (int messageWidth) const;

    juce::String title;
    juce::String message;
    juce::String actionText;
    IconPainter iconPainter;
    std::unique_ptr<CommandButton> actionButton;
    bool backdrop = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmptyState)
};
} // namespace tessik::widgets
