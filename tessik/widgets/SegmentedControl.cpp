/*
 * Lays out one toggle cell per label and ties the cells to a choice parameter in both directions.
 * A click goes through cellClicked to the parameter and then to onChange; a parameter change comes
 * back through the listener to refreshSelection. A cell's position is its choice index, so the
 * labels must be in the parameter's order.
 */
#include "SegmentedControl.h"

#include <atomic>
#include <cmath>
#include <numeric>

namespace tessik::widgets
{
namespace
{
int nextRadioGroupId()
{
    static std::atomic<int> counter { 2000 };
    return ++counter;
}
} // namespace

SegmentedControl::SegmentedControl (juce::AudioParameterChoice& p, juce::StringArray labels)
    : parameter (&p), radioGroupId (nextRadioGroupId())
{
    for (int i = 0; i < labels.size(); ++i)
    {
        auto cell = std::make_unique<SegmentCell> (labels[i]);
        cell->setRadioGroupId (radioGroupId, juce::dontSendNotification);
        cell->setClickingTogglesState (true);
        cell->onClick = [this, i] { cellClicked (i); };
        addAndMakeVisible (*cell);
        // Taken now, while the cell still has the width its constructor chose; resized()
        // overwrites that width later.
        preferredWidths.push_back (cell->getWidth());
        cells.push_back (std::move (cell));
    }

    // The callback holds a weak pointer, so a late call does nothing once the control is gone.
    juce::Component::SafePointer<SegmentedControl> safe (this);
    listener = std::make_unique<ParamListener> (*parameter, [safe]
                                                {
                                                    if (auto* control = safe.getComponent())
                                                        control->refreshSelection();
                                                });
    // Runs after the listener is registered, so a change made meanwhile is either read here or
    // reported by the listener.
    refreshSelection();
    totalWidth = totalPreferredWidth();
    setSize (totalWidth, 44);
}

SegmentedControl::~SegmentedControl()
{
    // Parameter changes must stop arriving before the cells they update are destroyed.
    listener.reset();
    cells.clear();
}

SegmentCell* SegmentedControl::getCell (int index) const
{
    return juce::isPositiveAndBelow (index, (int) cells.size()) ? cells[(size_t) index].get() : nullptr;
}

int SegmentedControl::currentIndex() const
{
    return parameter->getIndex();
}

int SegmentedControl::totalPreferredWidth() const
{
    const int sum = std::accumulate (preferredWidths.begin(), preferredWidths.end(), 0);
    return sum + gap * juce::jmax (0, (int) cells.size() - 1);
}

void SegmentedControl::cellClicked (int index)
{
    // Clicking the current choice opens no gesture and does not call onChange.
    if (currentIndex() == index)
        return;

    // A choice that belongs to no processor (a display-only choice) has no host to tell about a gesture.
    const bool hosted = parameter->getParameterIndex() >= 0;
    if (hosted)
        parameter->beginChangeGesture();
    // The parameter takes a normalised value: with four choices, index 2 becomes 2 / 3.
    parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) index));
    if (hosted)
        parameter->endChangeGesture();

    if (onChange)
        onChange (index);
}

void SegmentedControl::refreshSelection()
{
    const int current = currentIndex();
    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->setToggleState ((int) i == current, juce::dontSendNotification);
}

void SegmentedControl::setGap (SpacingToken token)
{
    const int pixels = spacingPixels (token);
    if (pixels == gap)
        return;
    gap = pixels;
    totalWidth = totalPreferredWidth();
    setSize (totalWidth, 44);
    // setSize calls resized() only when the size differs; a single cell, for one, has no gaps and
    // keeps its total width.
    resized();
}

void SegmentedControl::resized()
{
    const int n = (int) cells.size();
    if (n == 0)
        return;

    const auto bounds = getLocalBounds();
    const int available = juce::jmax (0, bounds.getWidth() - (n - 1) * gap);
    const int base = available / n;
    const int remainder = available - base * n;

    int x = bounds.getX();
    for (int i = 0; i < n; ++i)
    {
        // Cells share the width equally, and the first ones take the spare pixels. Three cells in
        // 190 with gap 4 have 182 to share: widths 61, 61 and 60 at x 0, 65 and 130, ending
        // exactly at 190.
        const int width = base + (i < remainder ? 1 : 0);
        cells[(size_t) i]->setBounds (x, bounds.getY(), width, bounds.getHeight());
        x += width + gap;
    }
}
} // namespace tessik::widgets
