/*
 * Shows short messages over a parent component and takes them away by timers. show lifts the older
 * toasts, adds the new one and fades it in; a delayed call then runs scheduleFade, which fades it
 * out and, after a second delay, has requestDeletion delete it. The delayed steps hold a
 * SafePointer, so the chain just ends if the toast is deleted earlier. All of this belongs on the
 * message thread.
 */
#include "Toast.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
// A negative duration becomes 0: the toast then starts to fade out as soon as its fade-in time is
// over.
Toast::Toast (juce::String t, Tone to, int duration) : text (std::move (t)), tone (to), durationMs (juce::jmax (0, duration))
{
    setInterceptsMouseClicks (false, false);
    setOpaque (false);
    setWantsKeyboardFocus (false);
    setAccessible (true);
    setTitle (text);
    setDescription (text);
}

juce::Component::SafePointer<Toast> Toast::show (juce::Component& parent, juce::String text, Tone tone, int durationMs)
{
    auto& animator = juce::Desktop::getInstance().getAnimator();
    for (auto* child : parent.getChildren())
        if (auto* older = dynamic_cast<Toast*> (child))
        {
            const auto raised = older->getBounds().translated (0, -stackStep);
            older->setBounds (raised);
            // A toast still fading in is animated towards where it was put: its fade goes on at
            // its new place, or the animation would take it back down.
            if (animator.isAnimating (older) && ! older->fading)
                animator.animateComponent (older, raised, 1.0f, fadeMs, false, 1.0, 1.0);
        }

    // A JUCE parent does not own its children, so the toast lives until the timer chain below
    // deletes it, even if the parent goes first.
    auto* toast = new Toast (std::move (text), tone, durationMs);
    parent.addAndMakeVisible (toast);
    // In an 800 by 600 parent this gives x = 400 - 226 = 174 and y = 528, 24 pixels clear of the
    // bottom. The next toast lifts it to 472, leaving a gap of 56 - 48 = 8.
    toast->setBounds (parent.getWidth() / 2 - width / 2, parent.getHeight() - 72, width, height);
    // Bounds and alpha come before fadeIn, which animates at the current bounds and does nothing
    // for a visible component at full alpha.
    toast->setAlpha (0.0f);
    animator.fadeIn (toast, fadeMs);

    juce::Component::SafePointer<Toast> safe (toast);
    // The duration counts from the end of the fade-in: with 2000 ms the fade-out starts at about
    // 2240 and deletion follows at about 2480.
    juce::Timer::callAfterDelay (toast->durationMs + fadeMs, [safe]
                                 {
                                     if (auto* t = safe.getComponent())
                                         t->scheduleFade();
                                 });
    return safe;
}

void Toast::scheduleFade()
{
    if (fading)
        return;
    fading = true;
    juce::Desktop::getInstance().getAnimator().fadeOut (this, fadeMs);
    juce::Component::SafePointer<Toast> safe (this);
    juce::Timer::callAfterDelay (fadeMs, [safe]
                                 {
                                     if (auto* t = safe.getComponent())
                                         t->requestDeletion();
                                 });
}

void Toast::requestDeletion()
{
    // Deletes from a later message, so the object is not destroyed inside a call on itself. A
    // repeated request finds the pointer null.
    juce::Component::SafePointer<Toast> safe (this);
    juce::MessageManager::callAsync ([safe]
                                     {
                                         if (auto* t = safe.getComponent())
                                             delete t;
                                     });
}

std::unique_ptr<juce::AccessibilityHandler> Toast::createAccessibilityHandler()
{
    return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::tooltip);
}

juce::Colour Toast::textColour (Tone t)
{
    using tessik::theme::ColourRole;
    const auto& theme = tessik::theme::activeTheme();
    switch (t)
    {
        case Tone::success: return theme.colour (ColourRole::accentPrimary);
        case Tone::warning: return theme.colour (ColourRole::semanticWarn);
        case Tone::error: return theme.colour (ColourRole::semanticError);
        case Tone::neutral: break;
    }
    return theme.colour (ColourRole::textPrimary);
}

void Toast::paint (juce::Graphics& g)
{
    using tessik::theme::ColourRole;
    const auto bounds = getLocalBounds().toFloat();
    tessik::theme::paintShadow (g, bounds, tessik::theme::ShadowLevel::md, 4.0f);
    tessik::theme::paintRoleSurface (g, bounds, ColourRole::surfaceRaised, 4.0f, ColourRole::borderSubtle, 1.0f);
    tessik::type::drawText (g, tessik::type::style::body, text, getLocalBounds().reduced (16, 0), textColour (tone), juce::Justification::centred);
}
} // namespace tessik::widgets
