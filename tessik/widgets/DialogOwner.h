#pragma once

#include "FloatingPanel.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace tessik::widgets
{
// Covers a parent with a floating panel that hosts one dialog content, and keeps itself in the
// process-wide list of open dialogs of its kind until the panel is dismissed, when it deletes
// itself. Content must provide: setPanel (FloatingPanel*), isResolved(), cancel(), abandon()
// (forget every callback) and initialFocusTarget() (the control that has the focus at first).
template <typename Content>
class DialogOwner : public juce::Component
{
public:
    DialogOwner (std::unique_ptr<Content> c, int preferredWidth, int preferredHeight, const juce::String& panelTitle)
        : panel (std::make_unique<FloatingPanel>()), content (std::move (c))
    {
        setInterceptsMouseClicks (false, true);
        setOpaque (false);
        // An overlay brought forward while it is open stays behind it.
        setAlwaysOnTop (true);
        content->setPanel (panel.get());
        panel->setContent (content.get());
        panel->setPreferredContentSize (preferredWidth, preferredHeight);
        panel->setSlideDirection (4);
        panel->setPanelTitle (panelTitle);
        panel->setInitialFocus (&content->initialFocusTarget());
        addChildComponent (*panel);
        openDialogs().push_back (this);
    }

    ~DialogOwner() override
    {
        auto& list = openDialogs();
        list.erase (std::remove (list.begin(), list.end(), this), list.end());
        panel.reset();
        content.reset();
    }

    // Adds the owner over the whole parent and opens the panel.
    static DialogOwner& open (juce::Component& parent, std::unique_ptr<Content> content, int preferredWidth, int preferredHeight,
                              const juce::String& panelTitle)
    {
        auto* owner = new DialogOwner (std::move (content), preferredWidth, preferredHeight, panelTitle);
        owner->setBounds (parent.getLocalBounds());
        parent.addAndMakeVisible (owner);
        owner->showPanel();
        return *owner;
    }

    static std::vector<DialogOwner*>& openDialogs()
    {
        static std::vector<DialogOwner*> list;
        return list;
    }

    FloatingPanel& getPanel() noexcept { return *panel; }
    Content& getContent() noexcept { return *content; }

    void resized() override { panel->setBounds (getLocalBounds()); }
    void parentSizeChanged() override { fillParent(); }

    void parentHierarchyChanged() override
    {
        if (getParentComponent() != nullptr)
        {
            attached = true;
            fillParent();
            return;
        }
        // The parent went away (closed or deleted) with the dialog still open: close it with its
        // parent, calling none of its callbacks (they may refer to what is being torn down), so
        // that no modal panel is left blocking input and the owner is not leaked.
        if (attached)
        {
            attached = false;
            content->abandon();
            panel->onDismiss = nullptr;
            panel->dismiss();
            delete this;
        }
    }

private:
    void fillParent()
    {
        if (auto* parent = getParentComponent())
            setBounds (parent->getLocalBounds());
    }

    void showPanel()
    {
        panel->setBounds (getLocalBounds());
        panel->onDismiss = [this]
        {
            if (content != nullptr && ! content->isResolved())
                content->cancel();
            delete this;
        };
        panel->show();
    }

    std::unique_ptr<FloatingPanel> panel;
    std::unique_ptr<Content> content;
    bool attached = false;

    JUCE_DECLARE_NON_COPYABLE (DialogOwner)
};
} // namespace tessik::widgets
