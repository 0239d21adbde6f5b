/*
 * Declares a page component that holds its header, live controls, scope frame, four cards and
 * inspector as members, and works on a processor it refers to but does not own. Two values belong
 * to the page itself: the edit flag, off at first, and the variation amount, 0.3 at first; both
 * can be read from outside but have no public setter. The widget getters return references to the
 * page's own children, so a caller must not keep one beyond the page's life.
 */
#pragma once

#include "tessik/widgets/FrameTimer.h"
#include "MacroAssignmentInspector.h"
#include "MacroPerformanceCard.h"
#include "PageHeader.h"
#include "PerformControls.h"
#include "tessik/widgets/AsyncChangeListener.h"
#include "tessik/widgets/CommandButton.h"
#include "tessik/widgets/IconButton.h"
#include "tessik/widgets/SectionFrame.h"
#include "ui/widgets/VoiceScopeFrame.h"

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// The Perform page: live controls, a scope of the voice, and the four macros as performance cards
// with variate-all. EDIT TARGETS swaps the scope for the macro assignment inspector; RESET puts
// the macros back to zero. Going away or being hidden sends no note and changes nothing.
class MacrosSlideOut : public tessik::widgets::SectionFrame, public tessik::widgets::FrameTimer
{
public:
    explicit MacrosSlideOut (QuarlowAudioProcessor& processor);
    ~MacrosSlideOut() override;

    bool isEditingTargets() const noexcept { return editTargets; }
    float getVariationAmount() const noexcept { return variationAmount; }

    primitives::PageHeader& getHeader() noexcept { return header; }
    tessik::widgets::CommandButton& getEditTargetsButton() noexcept { return editTargetsButton; }
    tessik::widgets::CommandButton& getResetButton() noexcept { return resetButton; }
    tessik::widgets::CommandButton& getAmountButton() noexcept { return amountButton; }
    tessik::widgets::IconButton& getVariateButton() noexcept { return variateButton; }
    PerformControls& getControls() noexcept { return *controls; }
    VoiceScopeFrame& getScopeFrame() noexcept { return scopeFrame; }
    // The index counts from 0 and is clamped, so 7 gives the fourth card and -1 the first. The
    // card is dereferenced unchecked, so the array must be filled before the first call.
    MacroPerformanceCard& getCard (int macro) { return *cards[(size_t) juce::jlimit (0, 3, macro)]; }
    MacroAssignmentInspector& getInspector() noexcept { return inspector; }
    juce::Label& getWhatThisChangesLabel() noexcept { return whatLabel; }

    // The empty override leaves this component with no drawing of its own; JUCE still paints the
    // children.
    void paint (juce::Graphics&) override {}
    void resized() override;
    void timerCallback() override;

private:
    void applyEditMode();
    void refreshAmountButton();
    void refreshMacros();

    QuarlowAudioProcessor& processor;
    primitives::PageHeader header;
    juce::Label macrosLabel, whatLabel;
    tessik::widgets::CommandButton editTargetsButton { "EDIT TARGETS", 0 };
    tessik::widgets::IconButton variateButton;
    tessik::widgets::CommandButton amountButton { "", 0 };
    tessik::widgets::CommandButton resetButton { "RESET", 0 };
    std::unique_ptr<PerformControls> controls;
    VoiceScopeFrame scopeFrame;
    std::array<std::unique_ptr<MacroPerformanceCard>, 4> cards;
    MacroAssignmentInspector inspector;
    // Members are destroyed in reverse order of declaration, so the listener goes before the
    // widgets above it. Moving it up would let it outlive some of them.
    std::unique_ptr<tessik::widgets::AsyncChangeListener> macroListener;
    bool editTargets = false;
    float variationAmount = 0.3f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MacrosSlideOut)
};
} // namespace quarlow::ui::widgets
