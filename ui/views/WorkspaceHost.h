#pragma once

#include "ui/MainPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::views
{
// The five pages, all built at once and laid over each other; only the current one is visible.
class WorkspaceHost : public juce::Component
{
public:
    explicit WorkspaceHost (QuarlowAudioProcessor& processor);
    ~WorkspaceHost() override;

    // Shows exactly that page and gives it keyboard focus; the page already shown is left as it is.
    void showPage (MainPage page);
    MainPage getCurrentPage() const noexcept { return currentPage; }

    void focusCurrentPage();

    juce::Component* getPage (MainPage page) const;

    // The Sound page's cutoff knob in this host's coordinates (where the tutorial points), or an
    // empty rectangle while the Sound page has none.
    juce::Rectangle<int> getCutoffKnobBounds() const;

    void resized() override;

private:
    void updatePageVisibility();

    std::array<std::unique_ptr<juce::Component>, mainPageCount> pages;
    MainPage currentPage = pageSound;

    JUCE_DECLARE_NON_COPYABLE (WorkspaceHost)
};
} // namespace quarlow::ui::views
