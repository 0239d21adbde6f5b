#pragma once

#include "HelpContent.h"
#include "HelpPanelLayout.h"
#include "tessik/svg_icon/IconPainting.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/IconButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace quarlow::ui::widgets
{
// The side panel with the current page's help: summary, things to try, the guided tutorial and
// related topics. It only reads the catalogue; closing and guiding go out through the callbacks.
class HelpPanel : public juce::Component
{
public:
    HelpPanel (const learning::Catalogue& catalogue, tessik::svg_icon::IconPainter closeIcon);

    std::function<void()> onClose;
    std::function<void (const juce::String& tutorialId)> onGuideMe;

    void setActivePage (int page);
    int getActivePage() const noexcept { return activePage; }
    const HelpContent& getContent() const noexcept { return content; }
    const HelpPanelLayout& getLayout() const noexcept { return layout; }
    juce::Button& getCloseButton() noexcept { return closeButton; }
    juce::Button& getGuideButton() noexcept { return guideButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    void applyLayout();
    void guide();
    void paintActions (juce::Graphics& g) const;

    const learning::Catalogue& catalogue;
    int activePage = 0;
    HelpContent content;
    HelpPanelLayout layout;
    tessik::widgets::IconButton closeButton;
    tessik::widgets::CommandButton guideButton { "Guide me", 1 };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HelpPanel)
};
} // namespace quarlow::ui::widgets
