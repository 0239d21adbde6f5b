#include "FocusOnWindowReturn.h"

namespace tessik::widgets
{
namespace
{
// Waits for the window to give the focus back to the component it remembers, then moves it to
// the target. Deleted when done, when replaced, or at shutdown.
class FocusWait : private juce::FocusChangeListener, public juce::DeletedAtShutdown
{
public:
    FocusWait (juce::Component& t, juce::Component& rememberedByWindow) : target (&t), remembered (&rememberedByWindow)
    {
        delete current();
        current() = this;
        juce::Desktop::getInstance().addFocusChangeListener (this);
    }

    ~FocusWait() override
    {
        juce::Desktop::getInstance().removeFocusChangeListener (this);
        if (current() == this)
            current() = nullptr;
    }

    // A wait already pending in the target's window now ends on this target.
    static bool retarget (juce::Component& t)
    {
        auto* waiting = current();
        if (waiting == nullptr || waiting->target == nullptr || waiting->target->getTopLevelComponent() != t.getTopLevelComponent())
            return false;
        waiting->target = &t;
        return true;
    }

private:
    static FocusWait*& current()
    {
        static FocusWait* waiting = nullptr;
        return waiting;
    }

    void globalFocusChanged (juce::Component* focused) override
    {
        auto* t = target.getComponent();
        if (t == nullptr)
        {
            delete this;
            return;
        }
        // Still away, in another window, or the target's own grab being reported: wait on.
        if (focused == nullptr || focused->getTopLevelComponent() != t->getTopLevelComponent() || t == focused || t->isParentOf (focused))
            return;
        // The window's hand-back goes on to the target; a focus the user moved elsewhere stays.
        if (focused == remembered.getComponent() && t->isShowing())
            t->grabKeyboardFocus();
        delete this;
    }

    juce::Component::SafePointer<juce::Component> target, remembered;
};
} // namespace

void grabFocusOnWindowReturn (juce::Component& target)
{
    // With no focused component anywhere, the window has lost the system's focus and will give it
    // to the one it remembers when it gets it back.
    const bool windowAway = juce::Component::getCurrentlyFocusedComponent() == nullptr;
    target.grabKeyboardFocus();
    if (FocusWait::retarget (target))
        return;
    // A window that remembers none (one opened without the focus, in a host) gives it to no
    // component of ours on its return: the user's first click decides, and nothing is waited for.
    if (auto* peer = target.getPeer(); peer != nullptr && windowAway)
        if (auto* remembered = peer->getLastFocusedSubcomponent();
            remembered != nullptr && remembered != &peer->getComponent() && remembered != &target && ! target.isParentOf (remembered))
            new FocusWait (target, *remembered);
}
} // namespace tessik::widgets
