#pragma once

#include "tessik/widgets/SourceChip.h"
#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/BipolarBar.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/IconButton.h"
#include "tessik/widgets/SegmentedControl.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <memory>

namespace quarlow::ui::widgets
{
// One modulation slot of the matrix as an editable row: source, target 1 destination and signed
// depth, mode, curve and a clear button. Its state and its clearing cover all eight targets.
class RoutingRow : public juce::Component
{
public:
    enum RouteState { routeEmpty = 0, routeIncomplete = 1, routeComplete = 2 };

    RoutingRow (juce::AudioProcessorValueTreeState& tree, int slot);
    ~RoutingRow() override;

    // Called while the pointer is over the row, with its target 1 destination (0 when none).
    std::function<void (int destination)> onDestinationHover;
    // Called when the row is clicked, its source menu opens or focus enters its chip or dropdown.
    std::function<void()> onActivated;

    void setSelected (bool shouldBeSelected);
    bool isSelected() const noexcept { return selected; }
    bool isHovered() const noexcept { return hovered; }
    int getSlot() const noexcept { return slot; }
    int getRouteState() const noexcept { return routeState; }
    bool isClearable() const noexcept { return clearable; }

    static int slotRouteState (juce::AudioProcessorValueTreeState& tree, int slot);
    static bool slotHasSettings (juce::AudioProcessorValueTreeState& tree, int slot);
    // The short names of the slot's modes and curves, as the row's segments and the inspector show them.
    static juce::StringArray modeLabels();
    static juce::StringArray curveLabels();

    void refresh();
    void refreshDepth();
    void refreshClearButton();
    // Every setting of the slot back to its default, each in its own gesture; no confirmation.
    void clearSlot();
    void showSourceMenu();

    tessik::widgets::SourceChip& getSourceChip() noexcept { return *sourceChip; }
    tessik::widgets::ChoiceDropdown& getDestinationDropdown() noexcept { return *destinationDropdown; }
    tessik::widgets::BipolarBar& getDepthBar() noexcept { return depthBar; }
    tessik::widgets::SegmentedControl* getModeControl() noexcept { return modeControl.get(); }
    tessik::widgets::SegmentedControl* getCurveControl() noexcept { return curveControl.get(); }
    tessik::widgets::IconButton& getClearButton() noexcept { return clearButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // The colour of the slot's source, or the disabled text colour for none.
    juce::Colour accent() const;

    class HoverRelay : public juce::MouseListener
    {
    public:
        explicit HoverRelay (RoutingRow& r) : row (&r) {}
        void mouseMove (const juce::MouseEvent& e) override;
        void mouseEnter (const juce::MouseEvent& e) override;
        void mouseExit (const juce::MouseEvent& e) override;
        void mouseDown (const juce::MouseEvent& e) override;

    private:
        RoutingRow* row;
    };

    class FocusRelay : public juce::FocusChangeListener
    {
    public:
        explicit FocusRelay (RoutingRow& r);
        ~FocusRelay() override;
        void globalFocusChanged (juce::Component* focused) override;

    private:
        RoutingRow* row;
    };

    void pointerOver();
    void pointerLeft (juce::Point<int> positionInRow);
    void reportHover();
    float restingClearAlpha() const;
    juce::String id (const juce::String& prefix, const juce::String& suffix) const;

    juce::AudioProcessorValueTreeState& tree;
    int slot;
    juce::String slotText;
    std::unique_ptr<tessik::widgets::SourceChip> sourceChip;
    std::unique_ptr<tessik::widgets::ChoiceDropdown> destinationDropdown;
    tessik::widgets::BipolarBar depthBar;
    std::unique_ptr<tessik::widgets::SegmentedControl> modeControl;
    std::unique_ptr<tessik::widgets::SegmentedControl> curveControl;
    tessik::widgets::IconButton clearButton;
    std::unique_ptr<HoverRelay> hoverRelay;
    std::unique_ptr<FocusRelay> focusRelay;
    std::unique_ptr<tessik::widgets::AsyncParamListener> parameterListener;
    int shownSource = 0; // its colour is the theme's, read when the row paints
    int routeState = routeEmpty;
    bool complete = false;
    bool clearable = false;
    bool hovered = false;
    bool selected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RoutingRow)
};
} // namespace quarlow::ui::widgets
