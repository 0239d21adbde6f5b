#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::ui::primitives
{
// The title strip over a page: title at the left, subtitle and caption to the right of it, and the
// page's action buttons at the right end. It points at the actions, it does not own them.
class PageHeader : public juce::Component
{
public:
    // The strip's height on a page, with the gutter that separates it from the content below.
    static constexpr int preferredHeight = 48;
    static constexpr int gutter = 8;

    struct Action
    {
        juce::Component* component = nullptr;
        int width = 0;
    };

    PageHeader();
    ~PageHeader() override;

    void setTitle (juce::String text);
    void setSubtitle (juce::String text);
    void setCaption (juce::String text);
    const juce::String& getTitle() const noexcept { return title; }
    const juce::String& getSubtitle() const noexcept { return subtitle; }
    const juce::String& getCaption() const noexcept { return caption; }

    void setActions (const std::vector<Action>& newActions);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    struct HeldAction
    {
        juce::Component::SafePointer<juce::Component> component;
        int width = 0;
    };

    // The widths of the actions whose component still exists, and those components, in order.
    std::vector<int> liveWidths (std::vector<juce::Component*>* components = nullptr) const;
    void setText (juce::String& field, juce::String text);

    juce::String title, subtitle, caption;
    std::vector<HeldAction> actions;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PageHeader)
};
} // namespace quarlow::ui::primitives
