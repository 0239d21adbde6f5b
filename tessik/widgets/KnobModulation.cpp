/*
 * Keeps the knob's modulation state and runs the depth drag, source drops, flash and MIDI-learn
 * pulse. The setters store state or callbacks, and most then ask for a repaint or a new tooltip. A
 * depth drag reads its starting depth, calls a begin callback and later the matching end callback.
 * Flash and MIDI learn share one timer, which runs until neither needs it.
 */
#include "Knob.h"
#include "tessik/theme/Theme.h"

namespace tessik::widgets
{
void Knob::setModulated (bool shouldBeModulated)
{
    markModulated (shouldBeModulated);
}

void Knob::markModulated (bool shouldBeModulated)
{
    if (modulated == shouldBeModulated)
        return;
    modulated = shouldBeModulated;
    updateTooltip();
    repaint();
}

void Knob::setModulationPosition (double position)
{
    // A position that is not finite becomes 0; a NaN kept here would differ from itself in the
    // next test and defeat the early return.
    const auto next = std::isfinite (position) ? juce::jlimit (0.0, 1.0, position) : 0.0;
    if (next == modulationPosition)
        return;
    modulationPosition = next;
    // Called on every editor tick for every registered knob: only a drawn dot that moved is worth a frame.
    if (modulated)
        repaint();
}

void Knob::startFlash()
{
    flashing = true;
    // Another flash during a running one moves the end, giving a full second from the latest call.
    flashEnd = juce::Time::getMillisecondCounter() + 1000;
    startTimerHz (30);
}

void Knob::flash()
{
    startFlash();
    repaint();
}

void Knob::setSourceHighlight (bool on, juce::Colour colour)
{
    if (on == sourceHighlightOn && colour == sourceHighlightColour)
        return;
    sourceHighlightOn = on;
    sourceHighlightColour = colour;
    repaint();
}

void Knob::setAcceptsModulationDrops (bool accepts)
{
    acceptsDrops = accepts;
    // The highlight has to be cleared here as well, since itemDragExit resets the hover alone.
    if (! accepts)
    {
        dropHover = false;
        sourceHighlightOn = false;
    }
    repaint();
}

void Knob::setMidiLearnActive (bool active)
{
    if (midiLearnActive == active)
        return;
    midiLearnActive = active;
    if (active)
    {
        startTimerHz (30);
    }
    else if (! flashing)
    {
        // While a flash is running the timer is left to timerCallback, which stops it once the
        // flash is over.
        stopTimer();
        pulsePhase = 0.0f;
    }
    repaint();
}

void Knob::setModulationInfoCallbacks (std::function<juce::String()> describeFn, std::function<void()> removeFn)
{
    describe = std::move (describeFn);
    onRemove = std::move (removeFn);
    updateTooltip();
}

void Knob::setDepthCallbacks (DepthGetter getter, std::function<void()> begin, DepthSetter setter, std::function<void()> end)
{
    depthGetter = std::move (getter);
    depthBegin = std::move (begin);
    depthSetter = std::move (setter);
    depthEnd = std::move (end);
    updateTooltip();
}

void Knob::setModulationOverlayProvider (std::function<std::vector<ModulationOverlay>()> provider)
{
    overlayProvider = std::move (provider);
    updateTooltip();
    repaint();
}

void Knob::setSourceDotProvider (std::function<std::vector<SourceDot>()> provider)
{
    sourceDotProvider = std::move (provider);
    repaint();
}

void Knob::setOnSourceDropped (std::function<bool (int)> callback) { onSourceDropped = std::move (callback); }
void Knob::setContextMenuExtension (std::function<void (juce::PopupMenu&)> extension) { menuExtension = std::move (extension); }

void Knob::setRoutingMode (int source, juce::Colour colour, DepthGetter getter, std::function<void()> begin, DepthSetter setter,
                           std::function<void()> end)
{
    // A source of 0 or below leaves routing mode off, although the callbacks are still stored.
    routingMode = source > 0;
    routingColour = colour;
    routingGetter = std::move (getter);
    routingBegin = std::move (begin);
    routingSetter = std::move (setter);
    routingEnd = std::move (end);
    updateTooltip();
    repaint();
}

void Knob::clearRoutingMode()
{
    // A drag under way ends with the end call that matches its begin, so every edit is closed.
    if (depthDragging)
        endDepthDrag();
    routingMode = false;
    routingGetter = nullptr;
    routingBegin = nullptr;
    routingSetter = nullptr;
    routingEnd = nullptr;
    depthDragging = false;
    updateTooltip();
    repaint();
}

juce::Colour Knob::modulationColour() const
{
    // A missing provider or a fully transparent colour falls back to the theme's ring colour.
    if (colourProvider)
        if (auto c = colourProvider(); c.getAlpha() != 0)
            return c;
    return tessik::theme::activeTheme().colour (tessik::theme::ColourRole::accentModRing);
}

void Knob::beginDepthDrag (const juce::MouseEvent& e)
{
    depthDragging = true;
    // The mode is latched for the whole drag, so endDepthDrag picks the end callback of the same
    // set as the begin, even if routingMode has changed since.
    depthDragIsRouting = routingMode;
    pressY = juce::roundToInt (e.position.y);

    float start = 0.0f;
    // The first available source wins: the routing getter, then the first overlay's depth, then
    // the plain depth getter. With none of them the drag starts from 0.
    if (routingMode && routingGetter)
        start = routingGetter();
    else if (auto overlays = overlayProvider ? overlayProvider() : std::vector<ModulationOverlay>(); ! overlays.empty())
        start = overlays.front().depth;
    else if (depthGetter)
        start = depthGetter();
    // A start of 1.4 is taken as 1, and one that is not finite as 0.
    depthAtPress = std::isfinite (start) ? juce::jlimit (-1.0f, 1.0f, start) : 0.0f;

    if (depthDragIsRouting)
    {
        if (routingBegin)
            routingBegin();
    }
    else if (depthBegin)
    {
        depthBegin();
    }
    repaint();
}

void Knob::endDepthDrag()
{
    // Cleared before the callback, so isDepthDragging() already answers false while the end is
    // being handled.
    depthDragging = false;
    if (depthDragIsRouting)
    {
        if (routingEnd)
            routingEnd();
    }
    else if (depthEnd)
    {
        depthEnd();
    }
    repaint();
}

bool Knob::isInterestedInDragSource (const SourceDetails& details)
{
    const int source = sourceFromDescription (details.description);
    // Source numbers 1 to 16 are accepted; itemDropped tests the range again before it calls out.
    return acceptsDrops && source >= 1 && source <= 16;
}

void Knob::itemDragEnter (const SourceDetails&)
{
    dropHover = true;
    repaint();
}

void Knob::itemDragExit (const SourceDetails&)
{
    dropHover = false;
    repaint();
}

void Knob::itemDropped (const SourceDetails& details)
{
    dropHover = false;
    const int source = sourceFromDescription (details.description);

    if (onSourceDropped && source >= 1 && source <= 16)
    {
        // The callback may delete the knob, so no member is touched after it until the pointer has
        // been checked.
        juce::Component::SafePointer<Knob> safe (this);
        const bool routed = onSourceDropped (source);
        if (safe == nullptr)
            return;
        // A refused drop changes nothing but the hover state.
        if (routed)
        {
            markModulated (true);
            startFlash();
            repaint();
            // The menu opens from a later message, after this drop handler has returned; the
            // captured pointer covers a knob deleted in between.
            juce::MessageManager::callAsync ([safe]
            {
                if (auto* knob = safe.getComponent())
                    knob->showContextMenu();
            });
        }
    }
    repaint();
}

void Knob::timerCallback()
{
    // At 30 ticks a second the phase makes one cycle per second; removing the whole part keeps it
    // from 0 up to, but not including, 1.
    pulsePhase += 1.0f / 30.0f;
    pulsePhase -= std::floor (pulsePhase);

    // The flag falls before the repaint, so the last frame is drawn without the flash.
    if (flashing && juce::Time::getMillisecondCounter() > flashEnd)
        flashing = false;
    repaint();
    // The first tick with nothing left to pulse is the last.
    if (! flashing && ! midiLearnActive)
        stopTimer();
}
} // namespace tessik::widgets
