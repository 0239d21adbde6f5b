/*
 * Runs a modal popup through one cycle: show() records the old focus, starts the animation, enters
 * the modal state and moves the focus inside; dismiss() undoes this and then tells the owner. The
 * shown flag gates both, as well as the key and focus handlers, so repeated calls do nothing. In
 * between, globalFocusChanged() and keyPressed() send the focus through focusInside(), and Tab
 * follows the traverser made here. getPanelBounds() is the one source of the popup's place for
 * painting, content layout and the test for clicks outside.
 */
#include "FloatingPanel.h"
#include "UnownedChildSlot.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"

#include <algorithm>

namespace tessik::widgets
{
namespace
{
constexpr int animationMs = 240;
// Serves twice: the least side of a popup with a preferred size, and the room below which the
// popup gives up its margin.
constexpr int minimumPopup = 96;
constexpr int contentInset = 12;

// Keeps Tab and Shift+Tab among the panel's own focusable components.
class TrappedKeyboardFocusTraverser : public juce::KeyboardFocusTraverser
{
public:
    explicit TrappedKeyboardFocusTraverser (FloatingPanel& p) : panel (&p) {}

    std::vector<juce::Component*> getAllComponents (juce::Component* parent) override
    {
        auto* limit = panel.get();
        if (limit == nullptr)
            return {};
        // A missing parent, or one outside the panel, is replaced by the panel, so a search can't
        // start among the components behind it.
        if (parent == nullptr || (parent != limit && ! limit->isParentOf (parent)))
            parent = limit;

        auto all = juce::KeyboardFocusTraverser::getAllComponents (parent);
        all.erase (std::remove_if (all.begin(), all.end(),
                                   [limit] (juce::Component* c) { return c != limit && ! limit->isParentOf (c); }),
                   all.end());
        return all;
    }

    juce::Component* getDefaultComponent (juce::Component* parent) override
    {
        auto* limit = panel.get();
        if (limit == nullptr)
            return nullptr;
        if (parent == nullptr || (parent != limit && ! limit->isParentOf (parent)))
            parent = limit;

        if (auto* d = juce::KeyboardFocusTraverser::getDefaultComponent (parent))
            if (d == limit || limit->isParentOf (d))
                return d;
        // JUCE's own choice was missing or lay outside the panel, so the first component of the
        // filtered list stands in.
        const auto all = getAllComponents (parent);
        return all.empty() ? nullptr : all.front();
    }

    juce::Component* getNextComponent (juce::Component* current) override { return step (current, true); }
    juce::Component* getPreviousComponent (juce::Component* current) override { return step (current, false); }

private:
    juce::Component* step (juce::Component* current, bool forwards)
    {
        auto* limit = panel.get();
        if (limit == nullptr)
            return nullptr;
        const auto all = getAllComponents (limit);
        if (all.empty())
            return nullptr;
        const auto it = std::find (all.begin(), all.end(), current);
        // A component that isn't in the list leads to the first one, in either direction.
        if (it == all.end())
            return all.front();
        const auto index = (size_t) std::distance (all.begin(), it);
        const auto n = all.size();
        // Wraps at both ends. With three components, forwards from 2 gives 3 % 3 = 0 and backwards
        // from 0 gives (0 + 3 - 1) % 3 = 2; adding n first keeps the unsigned index from going
        // below zero.
        return all[forwards ? (index + 1) % n : (index + n - 1) % n];
    }

    // Weak, since the caller owns the traverser and may keep it longer than the panel; the methods
    // then return an empty result.
    juce::WeakReference<FloatingPanel> panel;
};
} // namespace

FloatingPanel::FloatingPanel()
{
    setOpaque (false);
    setWantsKeyboardFocus (true);
    setMouseClickGrabsKeyboardFocus (true);
    setInterceptsMouseClicks (true, true);
    setAlwaysOnTop (true);
    setVisible (false);
    setAlpha (0.0f);
    juce::Component::setTitle (title);
}

FloatingPanel::~FloatingPanel()
{
    // Destruction while shown leaves the modal state but neither calls onDismiss nor gives the
    // focus back; dismiss() does those.
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (isCurrentlyModal (false))
        exitModalState (0);
    juce::Desktop::getInstance().getAnimator().cancelAnimation (this, false);
}

void FloatingPanel::setContent (juce::Component* newContent)
{
    if (replaceUnownedChild (*this, content, newContent) && content != nullptr)
        content->setBounds (getContentBounds());
}

void FloatingPanel::setPreferredContentSize (int width, int height)
{
    // 0 stands for no preference. getPanelBounds() needs both sides above 0, otherwise the popup
    // fills the space inside the margin.
    preferredWidth = width < 1 ? 0 : width;
    preferredHeight = height < 1 ? 0 : height;
    resized();
}

void FloatingPanel::setSlideDirection (int direction)
{
    slideDirection = direction;
}

void FloatingPanel::setPanelTitle (juce::String newTitle)
{
    title = std::move (newTitle);
    juce::Component::setTitle (title);
}

juce::Rectangle<int> FloatingPanel::getPanelBounds() const
{
    const auto local = getLocalBounds();
    const int w = local.getWidth(), h = local.getHeight();
    if (w <= 0 || h <= 0)
        return local;

    // The margin shrinks in small parents: 200 by 60 gives an inset of 15 and an inner height of
    // 30, which is under the minimum, so the popup takes the whole area.
    const int inset = juce::jmin (juce::jmin (w, h) / 4, margin);
    const juce::Rectangle<int> inner (local.getX() + inset, local.getY() + inset, juce::jmax (0, w - 2 * inset),
                                      juce::jmax (0, h - 2 * inset));
    if (inner.getWidth() < minimumPopup || inner.getHeight() < minimumPopup)
        return local;

    if (preferredWidth > 0 && preferredHeight > 0)
    {
        // For a preferred 300 by 200 in a parent of 800 by 600, the inner area is 752 by 552 and
        // the popup 324 by 224, placed at 238, 188. getContentBounds() takes the 12 off each side
        // again and returns to 300 by 200.
        const int pw = juce::jmin (inner.getWidth(), juce::jmax (minimumPopup, preferredWidth + 2 * contentInset));
        const int ph = juce::jmin (inner.getHeight(), juce::jmax (minimumPopup, preferredHeight + 2 * contentInset));
        return { inner.getX() + (inner.getWidth() - pw) / 2, inner.getY() + (inner.getHeight() - ph) / 2, pw, ph };
    }
    return inner;
}

juce::Rectangle<int> FloatingPanel::getContentBounds() const
{
    const auto p = getPanelBounds();
    return { p.getX() + contentInset, p.getY() + contentInset, juce::jmax (0, p.getWidth() - 2 * contentInset),
             juce::jmax (0, p.getHeight() - 2 * contentInset) };
}

void FloatingPanel::paint (juce::Graphics& g)
{
    const auto popup = getPanelBounds();
    if (popup.getWidth() > 0 && popup.getHeight() > 0)
        tessik::theme::paintSurface (g, popup.toFloat(), tessik::theme::SurfaceRole::popup, 8.0f, 1.0f);
}

void FloatingPanel::paintOverChildren (juce::Graphics& g)
{
    if (! dimBackdrop)
        return;
    // Painted after the children, so content that reaches beyond the popup is dimmed too.
    juce::RectangleList<int> outside (getLocalBounds());
    outside.subtract (getPanelBounds());
    g.setColour (tessik::theme::activeTheme().colour (tessik::theme::ColourRole::surfaceBase).withAlpha (0.62f));
    g.fillRectList (outside);
}

void FloatingPanel::resized()
{
    if (content != nullptr)
        content->setBounds (getContentBounds());
}

void FloatingPanel::fillParent()
{
    if (auto* parent = getParentComponent())
        setBounds (parent->getLocalBounds());
}

void FloatingPanel::parentSizeChanged()
{
    fillParent();
}

void FloatingPanel::parentHierarchyChanged()
{
    if (shown)
        fillParent();
}

bool FloatingPanel::isInWindow() const
{
    return getPeer() != nullptr || isOnDesktop();
}

void FloatingPanel::show()
{
    if (shown)
        return;
    shown = true;
    // Must come before the slide's start position is set below, which is worked out from the
    // panel's own width and height.
    fillParent();
    previousFocus = juce::Component::getCurrentlyFocusedComponent();
    // A menu whose item opened the panel may hold the system's focus for the moment: the window
    // then remembers which of its components had it.
    if (previousFocus == nullptr)
        if (auto* peer = getPeer())
            if (auto* last = peer->getLastFocusedSubcomponent(); last != &peer->getComponent())
                previousFocus = last;
    lastFocusInside = nullptr;
    juce::Desktop::getInstance().addFocusChangeListener (this);

    setVisible (true);
    toFront (isInWindow());

    auto& animator = juce::Desktop::getInstance().getAnimator();
    animator.cancelAnimation (this, false);
    setAlpha (slideDirection == 4 ? 0.0f : 1.0f);

    const auto target = getParentComponent() != nullptr ? getParentComponent()->getLocalBounds() : getBounds();
    // Starts a slide one full panel size away: at 600 high, direction 0 begins at y = -600 and
    // direction 1 at y = 600. A fade stays in place and starts from alpha 0.
    switch (slideDirection)
    {
        case 0: setTopLeftPosition (target.getX(), -getHeight()); break;
        case 1: setTopLeftPosition (target.getX(), getHeight()); break;
        case 2: setTopLeftPosition (-getWidth(), target.getY()); break;
        case 3: setTopLeftPosition (getWidth(), target.getY()); break;
        default: break;
    }
    animator.animateComponent (this, target, 1.0f, animationMs, false, 1.0, 0.0);

    const bool inWindow = isInWindow();
    // Outside a window the panel still becomes modal, but asks for no focus.
    enterModalState (inWindow);
    if (inWindow)
        focusInside();
}

void FloatingPanel::focusInside()
{
    // In order of preference: the control that last had the focus, the chosen initial one, the
    // content, the panel itself. Candidates that are gone, outside the panel, hidden or unwilling
    // are passed over.
    for (auto* target : { lastFocusInside.getComponent(), initialFocus.getComponent(), content, static_cast<juce::Component*> (this) })
        if (target != nullptr && holds (target) && target->isShowing() && target->getWantsKeyboardFocus())
        {
            target->grabKeyboardFocus();
            return;
        }
}

// The focus may leave the panel without a key: the window gives it back to what had it before
// the system's focus went to a menu, or code behind the panel takes it. While the panel is the
// topmost modal component of its window, the focus comes straight back.
void FloatingPanel::globalFocusChanged (juce::Component* focused)
{
    // Null means that no component of this application has the focus, so there is nothing to take
    // it back from.
    if (! shown || focused == nullptr)
        return;
    if (holds (focused))
    {
        if (focused != this)
        {
            lastFocusInside = focused;
            return;
        }
        // The panel takes the focus when its empty area is clicked. It keeps it if there is no
        // better place; otherwise focusInside() below returns it to the remembered or initial
        // control.
        if (lastFocusInside == nullptr && (initialFocus == nullptr || initialFocus.getComponent() == this))
            return; // the panel itself was asked to hold it
    }
    else if (focused->getTopLevelComponent() != getTopLevelComponent() || ! isCurrentlyModal (true))
    {
        return; // another window, or a menu or panel opened above this one
    }
    focusInside();
}

void FloatingPanel::dismiss()
{
    if (! shown)
        return;
    // Cleared first, so that a call back into the panel during the steps below finds it closed.
    // The listener goes before the focus is handed back, or globalFocusChanged() could react to
    // that change.
    shown = false;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    lastFocusInside = nullptr;
    if (isCurrentlyModal (false))
        exitModalState (0);

    auto& animator = juce::Desktop::getInstance().getAnimator();
    animator.cancelAnimation (this, false);
    if (isShowing())
        animator.fadeOut (this, animationMs);
    setVisible (false);

    if (auto* previous = previousFocus.getComponent())
        if (previous->getPeer() != nullptr)
            previous->grabKeyboardFocus();
    previousFocus = nullptr;

    // The callback may delete the panel, so it runs from a local copy as the last step, with no
    // member touched afterwards. The member is cleared, so the owner sets onDismiss again before
    // the next show().
    auto callback = std::move (onDismiss);
    onDismiss = nullptr;
    if (callback)
        callback();
}

void FloatingPanel::mouseDown (const juce::MouseEvent& event)
{
    if (dismissOnClickOutside && ! getPanelBounds().contains (event.getPosition()))
        dismiss();
}

void FloatingPanel::inputAttemptWhenModal()
{
    if (dismissOnClickOutside)
        dismiss();
}

// Keys that the panel's own controls leave end here: passed on, they would reach the window's
// shortcuts (undo, pages) and whatever control behind the panel still holds the focus.
bool FloatingPanel::keyPressed (const juce::KeyPress& key)
{
    if (! shown)
        return false;
    if (key == juce::KeyPress::escapeKey)
    {
        // Escape is consumed even when it may not dismiss. After dismiss() the panel may no longer
        // exist, so only a constant is returned.
        if (dismissOnEscape)
            dismiss();
        return true;
    }

    auto* focused = juce::Component::getCurrentlyFocusedComponent();
    if (key.isKeyCode (juce::KeyPress::tabKey) && ! key.getModifiers().isCtrlDown() && ! key.getModifiers().isAltDown())
    {
        // JUCE looks up the parent chain for a traverser, which is how
        // createKeyboardFocusTraverser() below comes to decide the next control.
        if (holds (focused))
            focused->moveKeyboardFocusToSibling (! key.getModifiers().isShiftDown());
        else
            focusInside();
        return true;
    }
    // Space operates the focused button, as Return does.
    if (key.isKeyCode (juce::KeyPress::spaceKey) && ! key.getModifiers().isAnyModifierKeyDown())
        if (auto* button = dynamic_cast<juce::Button*> (focused); button != nullptr && holds (button) && button->isEnabled())
            button->triggerClick();
    return true;
}

bool FloatingPanel::keyStateChanged (bool)
{
    // Key state changes are held back while the panel is shown, like the key presses above.
    return shown;
}

std::unique_ptr<juce::ComponentTraverser> FloatingPanel::createKeyboardFocusTraverser()
{
    return std::make_unique<TrappedKeyboardFocusTraverser> (*this);
}
} // namespace tessik::widgets
