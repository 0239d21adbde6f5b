/*
 * Holds the closing logic and the common look of the modal dialogs. Every outcome passes through
 * beginResolving, which lets the first one through and turns later ones away; the panel is
 * dismissed next, and the callback runs last.
 */
#include "DialogContent.h"
#include "FloatingPanel.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
DialogContent::DialogContent (const juce::String& title, const juce::String& description, std::function<void()> cancelCb)
    : onCancel (std::move (cancelCb))
{
    setWantsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
    setOpaque (false);
    setTitle (title);
    setDescription (description);
}

// Setting the flag as well makes any later confirm or cancel do nothing while the dialog is being
// closed.
void DialogContent::abandon()
{
    resolved = true;
    onCancel = nullptr;
    forgetCallbacks();
}

void DialogContent::cancel()
{
    resolveWith (onCancel);
}

bool DialogContent::beginResolving() noexcept
{
    if (resolved)
        return false;
    // Set before the panel is dismissed: DialogOwner's dismissal handler cancels a dialog that is
    // still unresolved.
    resolved = true;
    return true;
}

void DialogContent::resolveWith (std::function<void()>& slot)
{
    if (! beginResolving())
        return;
    // The slot is a member of the content, which the dismissal may delete, so the callback is
    // moved to a local first.
    auto callback = std::move (slot);
    dismissPanel();
    if (callback)
        callback();
}

void DialogContent::dismissPanel()
{
    if (auto* p = panel)
        p->dismiss();
}

bool DialogContent::keyPressed (const juce::KeyPress& key)
{
    if (key == juce::KeyPress::returnKey)
    {
        confirm();
        return true;
    }
    // Other keys are left unconsumed, so that they can travel on to the parent components.
    return false;
}

// 16 px of padding on each side: 420 by 252 gives 388 by 220. Below 32 px the size stops at 0.
juce::Rectangle<int> DialogContent::inner() const
{
    return { 16, 16, juce::jmax (0, getWidth() - 32), juce::jmax (0, getHeight() - 32) };
}

juce::Rectangle<int> DialogContent::paintFrameAndTitle (juce::Graphics& g)
{
    using tessik::theme::ColourRole;
    tessik::theme::paintFrameRect (g, getLocalBounds(), tessik::theme::activeColour (ColourRole::surfaceRaised), tessik::theme::activeColour (ColourRole::borderSubtle), 8.0f, 1.0f);
    auto area = inner();
    // removeFromTop takes the title's strip of up to 24 px off area, so what is returned starts
    // below it.
    tessik::type::drawText (g, tessik::type::style::title, getTitle(), area.removeFromTop (juce::jmin (area.getHeight(), 24)), tessik::theme::activeColour (ColourRole::textPrimary),
                            juce::Justification::centredLeft);
    return area;
}

std::unique_ptr<juce::AccessibilityHandler> DialogContent::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow,
                                                         juce::AccessibilityActions()
                                                             .addAction (juce::AccessibilityActionType::press, [this] { confirm(); })
                                                             .addAction (juce::AccessibilityActionType::toggle, [this] { cancel(); }));
}
} // namespace tessik::widgets
