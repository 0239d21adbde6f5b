/*
 * Edits four parameters through two views at once: knobs attached to them and a graph drawn from
 * their current values. The graph's shape is not stored: handlePositions() works it out anew for
 * both hitTest() and paint(), so what is drawn is what can be grabbed. A press saves the values
 * and opens host gestures, a drag writes to the parameters, and the release closes the gestures.
 * The timer's poll repaints the graph when values move, including those a drag has just set. The
 * height decides whether the graph, the knobs or both appear.
 */
#include "AdsrRow.h"
#include "OnScreen.h"

#include "tessik/theme/SurfacePainters.h"
#include "ui/themes/ThemeTokens.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// In the order attack, decay, sustain, release, which every four-element array here shares. Used
// for a parameter the tree does not have.
constexpr float defaults[4] = { 0.1f, 0.1f, 0.7f, 0.2f };
constexpr float handleReach = 18.0f;
constexpr float segmentReach = 10.0f;

float distanceToSegment (juce::Point<float> p, juce::Point<float> a, juce::Point<float> b)
{
    const auto ab = b - a;
    const float lengthSquared = ab.x * ab.x + ab.y * ab.y;
    // Projects p onto the line and clamps to its ends, so a point beyond an end is measured to
    // that end. A segment of no length, as decay 0 with sustain 1 gives, counts as the point a.
    const float t = lengthSquared > 0.0f ? juce::jlimit (0.0f, 1.0f, ((p - a).x * ab.x + (p - a).y * ab.y) / lengthSquared) : 0.0f;
    return p.getDistanceFrom (a + ab * t);
}

juce::Colour roleColour (AdsrRow::PreviewRole role)
{
    switch (role)
    {
        case AdsrRow::amplifier:       return token (Token::accentEmber);
        case AdsrRow::filter:          return token (Token::sourceFilterEnv);
        case AdsrRow::phaseDistortion: return token (Token::sourceDcwA);
        case AdsrRow::none:
        default:                       return token (Token::accentDisplay);
    }
}
} // namespace

// The path is left open, so stroking it draws no line along the bottom; paint() closes a copy for
// the fill.
juce::Path buildEnvelopePath (juce::Rectangle<float> area, const std::array<juce::Point<float>, 4>& points)
{
    juce::Path path;
    if (area.isEmpty())
        return path;
    path.startNewSubPath (area.getBottomLeft());
    for (const auto& p : points)
        path.lineTo (p);
    return path;
}

AdsrRow::AdsrRow (juce::AudioProcessorValueTreeState& tree, const juce::String& attackId, const juce::String& decayId,
                  const juce::String& sustainId, const juce::String& releaseId)
{
    const juce::String ids[] = { attackId, decayId, sustainId, releaseId };
    const char* captions[] = { "ATTACK", "DECAY", "SUSTAIN", "RELEASE" };
    const char* tooltips[] = { "Attack time", "Decay time", "Sustain level", "Release time" };
    std::vector<juce::Component*> row;
    for (size_t i = 0; i < 4; ++i)
    {
        // Null when the tree has no such ID, hence the null checks wherever a parameter is used.
        parameters[i] = tree.getParameter (ids[i]);
        knobs[i] = std::make_unique<tessik::widgets::Knob> (0, false, false);
        knobs[i]->setLabel (captions[i]);
        knobs[i]->setTooltip (tooltips[i]);
        knobs[i]->attachToParameter (tree, ids[i]);
        knobRow.addAndMakeVisible (*knobs[i]);
        row.push_back (knobs[i].get());
    }
    knobRow.setKnobs (row);
    knobRow.setGap (1);
    addAndMakeVisible (knobRow);
    setTitle ("ADSR envelope editor");
    // This calls resized(), so the knobs must be in place by now. At 141 high only the knobs show.
    setSize (280, 141);
    startTimerHz (20);
}

AdsrRow::~AdsrRow()
{
    stopTimer();
    // A row destroyed in the middle of a drag gets no mouseUp, and the host would be left with
    // gestures that never end.
    endGestures();
}

void AdsrRow::setGraphOnly (bool only)
{
    if (only == graphOnly)
        return;
    graphOnly = only;
    // The bounds have not changed, so the layout has to be asked for directly.
    resized();
    repaint();
}

void AdsrRow::setPreviewRole (PreviewRole role)
{
    if (role == previewRole)
        return;
    previewRole = role;
    repaint();
}

void AdsrRow::setDrawsWell (bool draws)
{
    if (draws == drawsWell)
        return;
    drawsWell = draws;
    repaint();
}

// An empty result means that no graph is shown, and the callers test for it. The height limits
// must match those in resized(): below 48 there is only a graph, from 48 to 175 only knobs, from
// 176 both.
juce::Rectangle<int> AdsrRow::graphArea() const
{
    const int x = 0, y = 0, w = getWidth(), h = getHeight();
    if (graphOnly)
        return { x + 8, y + 8, juce::jmax (w - 16, 0), juce::jmax (h - 16, 0) };
    if (h < 48)
        return { x + 8, y + 4, juce::jmax (w - 16, 0), juce::jmax (h - 8, 0) };
    // The 128 is the knob row's 104 plus three gaps of 8. A height of 176 leaves the graph its
    // least 48, 190 gives 62, and from 200 on it stays at 72.
    if (h >= 176)
        return { x + 8, y + 8, juce::jmax (w - 16, 0), juce::jlimit (48, 72, h - 128) };
    return {};
}

float AdsrRow::valueOrDefault (int index) const
{
    // The graph and its handles show the values as they are now: the poll only decides when to
    // repaint, and a first paint (or one after a preset load on a hidden page) comes before it.
    if (auto* parameter = parameters[(size_t) index])
        return parameter->getValue();
    return defaults[index];
}

std::array<juce::Point<float>, 4> AdsrRow::handlePositions() const
{
    const auto graph = graphArea().toFloat();
    const float a = valueOrDefault (0), d = valueOrDefault (1), s = valueOrDefault (2), r = valueOrDefault (3);
    // The 1.0 is the sustain hold. Values 0.1, 0.1, 0.7 and 0.2 give a total of 1.4 and handles at
    // about 7, 14, 86 and 100% of the width, so the release always ends at the right edge.
    const float total = a + d + 1.0f + r;
    if (graph.isEmpty() || ! (total > 0.0f))
        return {};
    const float sustainY = graph.getY() + (1.0f - s) * graph.getHeight();
    const juce::Point<float> p1 (graph.getX() + a / total * graph.getWidth(), graph.getY());
    const juce::Point<float> p2 (p1.x + d / total * graph.getWidth(), sustainY);
    const juce::Point<float> p3 (p2.x + 1.0f / total * graph.getWidth(), sustainY);
    const juce::Point<float> p4 (p3.x + r / total * graph.getWidth(), graph.getBottom());
    return { p1, p2, p3, p4 };
}

int AdsrRow::hitTest (juce::Point<float> point) const
{
    const auto graph = graphArea().toFloat();
    if (graph.isEmpty() || ! graph.expanded (handleReach).contains (point))
        return noMode;

    // Handles are tried first and win over any segment, even a nearer one. At equal distance the
    // earlier handle stays, so attack is taken when decay is 0 and sustain is 1.
    const auto handles = handlePositions();
    int best = noMode;
    float bestDistance = 0.0f;
    for (int i = 0; i < 4; ++i)
    {
        const float distance = point.getDistanceFrom (handles[(size_t) i]);
        if (distance <= handleReach && (best == noMode || distance < bestDistance))
            best = attackHandle + i, bestDistance = distance;
    }
    if (best != noMode)
        return best;

    // Segment i runs from starts[i] to handle i, so it is numbered after the handle it leads to.
    const juce::Point<float> starts[] = { graph.getBottomLeft(), handles[0], handles[1], handles[2] };
    for (int i = 0; i < 4; ++i)
    {
        const float distance = distanceToSegment (point, starts[i], handles[(size_t) i]);
        if (distance <= segmentReach && (best == noMode || distance < bestDistance))
            best = attackSegment + i, bestDistance = distance;
    }
    return best;
}

void AdsrRow::repaintGraph()
{
    const auto graph = graphArea();
    // Without a graph the whole row is repainted. Otherwise the area ends 8 below the graph, where
    // the knob row begins, and leaves the knobs out.
    if (graph.isEmpty())
        repaint();
    else
        repaint (0, 0, getWidth(), graph.getBottom() + 8);
}

bool AdsrRow::pollParameters()
{
    bool changed = false;
    for (size_t i = 0; i < 4; ++i)
    {
        const float now = parameters[i] != nullptr ? parameters[i]->getValue() : 0.0f;
        // The cache moves only when a change is reported, so slow drift adds up until it passes
        // the threshold. Its start of -1 lies outside the normalised range, so the first poll
        // reports a change.
        if (std::abs (now - cached[i]) > 0.00001f)
            cached[i] = now, changed = true;
    }
    if (changed)
        repaintGraph();
    return changed;
}

void AdsrRow::timerCallback()
{
    // While off screen the cache keeps its old values, so the first poll after the return still
    // finds what changed.
    if (isOnScreen (*this))
        pollParameters();
}

void AdsrRow::resized()
{
    const int w = getWidth(), h = getHeight();
    if (graphOnly || h < 48)
    {
        knobRow.setVisible (false);
        return;
    }
    knobRow.setVisible (true);
    if (h >= 176)
    {
        knobRow.setGap (6);
        const auto inner = getLocalBounds().reduced (8);
        knobRow.setBounds (inner.getX(), inner.getY() + graphArea().getHeight() + 8, inner.getWidth(), 104);
    }
    else
    {
        knobRow.setGap (1);
        knobRow.setBounds (8, 0, juce::jmax (w - 16, 0), juce::jmin (juce::jmax (h, 0), 104));
    }
}

// Must name the same parameters that mouseDrag() sets for the mode: gestures are opened from this
// list, and a parameter missing here would be changed outside a gesture.
std::array<bool, 4> AdsrRow::parametersOfMode (int mode) const
{
    switch (mode)
    {
        case attackHandle: case attackSegment:   return { true, false, false, false };
        case decayHandle: case decaySegment:     return { false, true, true, false };
        case sustainHandle: case sustainSegment: return { false, false, true, true };
        case releaseHandle: case releaseSegment: return { false, false, false, true };
        default:                                 return {};
    }
}

void AdsrRow::endGestures()
{
    for (size_t i = 0; i < 4; ++i)
        if (gesturesOpen[i])
        {
            // Cleared before the call, so that a nested endGestures() cannot end the same gesture
            // twice.
            gesturesOpen[i] = false;
            if (parameters[i] != nullptr)
                parameters[i]->endChangeGesture();
        }
}

void AdsrRow::mouseDown (const juce::MouseEvent& e)
{
    const int mode = hitTest (e.position);
    dragMode = hoverMode = mode;
    if (mode == noMode)
        return;

    pressPosition = e.position;
    // Drags are measured from these values and not from the last step, so a handle does not jump
    // to the pointer and a value pushed past its limit returns as the pointer does.
    for (size_t i = 0; i < 4; ++i)
        pressValues[i] = valueOrDefault ((int) i);
    const auto used = parametersOfMode (mode);
    for (size_t i = 0; i < 4; ++i)
        if (used[i] && parameters[i] != nullptr)
        {
            parameters[i]->beginChangeGesture();
            gesturesOpen[i] = true;
        }
    setMouseCursor (juce::MouseCursor::CrosshairCursor);
    repaintGraph();
}

void AdsrRow::mouseDrag (const juce::MouseEvent& e)
{
    const auto graph = graphArea();
    if (dragMode == noMode || graph.isEmpty())
        return;
    // One graph width or height stands for a parameter's full range: 66 pixels to the right on a
    // graph 264 wide adds 0.25. The y difference is reversed so that up raises the value.
    const float dx = (e.position.x - pressPosition.x) / (float) juce::jmax (graph.getWidth(), 1);
    const float dy = (pressPosition.y - e.position.y) / (float) juce::jmax (graph.getHeight(), 1);
    const auto set = [this] (size_t index, float value)
    {
        if (parameters[index] != nullptr)
            parameters[index]->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
    };
    switch (dragMode)
    {
        case attackHandle: case attackSegment: set (0, pressValues[0] + dx); break;
        case decayHandle: case decaySegment: set (1, pressValues[1] + dx); set (2, pressValues[2] + dy); break;
        // Release takes minus dx: its segment ends at the right edge, so moving its start to the
        // right makes it shorter.
        case sustainHandle: case sustainSegment: set (2, pressValues[2] + dy); set (3, pressValues[3] - dx); break;
        case releaseHandle: case releaseSegment: set (3, pressValues[3] + dx); break;
        default: break;
    }
}

void AdsrRow::mouseUp (const juce::MouseEvent& e)
{
    endGestures();
    dragMode = noMode;
    setHover (hitTest (e.position));
    // Needed even after setHover(), which returns early when the mode is unchanged, while the drag
    // colours still have to go.
    repaintGraph();
}

void AdsrRow::setHover (int mode)
{
    if (mode == hoverMode)
        return;
    hoverMode = mode;
    setMouseCursor (mode != noMode ? juce::MouseCursor::CrosshairCursor : juce::MouseCursor::NormalCursor);
    repaintGraph();
}

void AdsrRow::mouseMove (const juce::MouseEvent& e) { setHover (hitTest (e.position)); }

void AdsrRow::mouseExit (const juce::MouseEvent&)
{
    // The pointer may leave the row in mid-drag; highlight and cursor stay until mouseUp().
    if (dragMode != noMode)
        return;
    hoverMode = noMode;
    setMouseCursor (juce::MouseCursor::NormalCursor);
    repaintGraph();
}

void AdsrRow::paint (juce::Graphics& g)
{
    if (drawsWell)
        tessik::theme::paintKeptDisplayWell (g, *this, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::displayWell);

    // Drawn wherever there is a graph, so that every handle that can be hit is seen.
    const auto graph = graphArea().toFloat();
    if (graph.isEmpty())
        return;

    const auto handles = handlePositions();
    const int active = dragMode != noMode ? dragMode : hoverMode;
    const bool dragging = dragMode != noMode;
    const auto highlight = token (dragging ? Token::accentLive : Token::accentModRing);
    // Relies on the order of Mode: four handles, then four segments, each in parameter order, so a
    // subtraction gives the index.
    if (active >= attackHandle && active <= releaseHandle)
    {
        const auto c = handles[(size_t) (active - attackHandle)];
        g.setColour (highlight.withMultipliedAlpha (dragging ? 0.38f : 0.24f));
        // Twice handleReach across, so the halo shows how far the handle can be grabbed.
        g.fillEllipse (juce::Rectangle<float> (36.0f, 36.0f).withCentre (c));
        g.setColour (highlight.withMultipliedAlpha (dragging ? 1.0f : 0.82f));
        g.drawEllipse (juce::Rectangle<float> (14.0f, 14.0f).withCentre (c), 1.5f);
    }
    else if (active >= attackSegment && active <= releaseSegment)
    {
        const int i = active - attackSegment;
        const juce::Line<float> segment (i == 0 ? graph.getBottomLeft() : handles[(size_t) i - 1], handles[(size_t) i]);
        g.setColour (highlight.withMultipliedAlpha (dragging ? 0.38f : 0.24f));
        g.drawLine (segment, 10.0f);
        g.setColour (highlight.withMultipliedAlpha (dragging ? 0.95f : 0.72f));
        g.drawLine (segment, 2.5f);
    }

    const auto colour = roleColour (previewRole);
    const auto path = buildEnvelopePath (graph, handles);
    if (! colour.isTransparent())
    {
        // Only this copy is closed along the bottom. It is filled before the outline and the dots
        // are drawn, so they stay on top.
        auto filled = path;
        filled.lineTo (graph.getBottomRight());
        filled.lineTo (graph.getBottomLeft());
        filled.closeSubPath();
        g.setColour (colour.withMultipliedAlpha (0.34f));
        g.fillPath (filled);
    }
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (1.5f));
    g.setColour (colour.withMultipliedAlpha (0.95f));
    for (const auto& h : handles)
        g.fillEllipse (juce::Rectangle<float> (8.0f, 8.0f).withCentre (h));
}
} // namespace quarlow::ui::widgets
