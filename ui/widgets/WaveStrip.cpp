#include "ui/widgets/WaveStrip.h"
#include "parameters/OscillatorRows.h"

#include "processor/parameters/WaveInfo.h"
#include "tessik/theme/FocusRing.h"

namespace quarlow::ui::widgets
{
WaveStrip::WaveStrip (juce::AudioProcessorValueTreeState& tree, int n) : apvts (tree), oscIndex (n)
{
    setTitle ("Oscillator " + juce::String (oscIndex) + " wave selector");
    setWantsKeyboardFocus (true);
    waveParameter = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (params::oscillatorRows (oscIndex).wave.id));

    for (int i = 0; i < 10; ++i)
    {
        auto cell = std::make_unique<WaveCell> (i);
        cell->setClickingTogglesState (false);
        cell->setTooltip (waveInfoTable[(size_t) i].longName);
        cell->onRelease = [this, i] (bool inside)
        {
            if (inside)
                selectWave (i);
        };
        // Return on a focused cell and an accessibility press arrive as the button's click.
        cell->onClick = [this, i] { selectWave (i); };
        addAndMakeVisible (*cell);
        cells[(size_t) i] = std::move (cell);
    }

    waveListener = tessik::widgets::AsyncParamListener::forComponent (apvts, { params::oscillatorRows (oscIndex).wave.id }, *this,
                                                                       [] (WaveStrip& strip) { strip.refreshSelection(); });
    refreshSelection();
}

WaveStrip::~WaveStrip()
{
    waveListener.reset();
}

int WaveStrip::currentIndex() const
{
    return waveParameter != nullptr ? juce::roundToInt (waveParameter->getIndex()) : 0;
}

void WaveStrip::refreshSelection()
{
    const auto current = waveParameter != nullptr ? currentIndex() : -1;
    for (int i = 0; i < 10; ++i)
        cells[(size_t) i]->setToggleState (i == current, juce::dontSendNotification);
    if (hasKeyboardFocus (false))
        repaint(); // the focus ring follows the selected wave
}

void WaveStrip::selectWave (int index)
{
    if (waveParameter == nullptr || index == currentIndex())
        return;
    waveParameter->beginChangeGesture();
    waveParameter->setValueNotifyingHost (waveParameter->convertTo0to1 ((float) index));
    waveParameter->endChangeGesture();
}

void WaveStrip::stepWave (int delta)
{
    if (waveParameter == nullptr)
        return;
    selectWave (((currentIndex() + delta) % 10 + 10) % 10);
}

void WaveStrip::resized()
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return;
    const auto bounds = getLocalBounds().reduced (focusMargin).toFloat();
    const auto rowHeight = (bounds.getHeight() - 8.0f) / 2.0f;
    const auto cellWidth = (bounds.getWidth() - 4.0f * 8.0f) / 5.0f;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 5; ++column)
        {
            const juce::Rectangle<float> area (bounds.getX() + (float) column * (cellWidth + 8.0f),
                                               bounds.getY() + (float) row * (rowHeight + 8.0f), cellWidth, rowHeight);
            cells[(size_t) (row * 5 + column)]->setBounds (area.getSmallestIntegerContainer().getIntersection (
                area.toNearestInt()));
        }
}

// With the focus on the strip itself the arrow keys step the wave: the ring marks the selected
// cell, the one they move from.
void WaveStrip::paintOverChildren (juce::Graphics& g)
{
    if (! hasKeyboardFocus (false))
        return;
    const int current = currentIndex();
    if (current < 0 || current >= (int) cells.size())
        return;
    // Outside the cell: a selected cell's own outline is drawn in the focus colour.
    tessik::theme::paintFocusRing (g, cells[(size_t) current]->getBounds().expanded (focusMargin - 1).toFloat(), 0, 5.0f);
}

void WaveStrip::focusGained (FocusChangeType)
{
    repaint();
}

void WaveStrip::focusLost (FocusChangeType)
{
    repaint();
}

bool WaveStrip::keyPressed (const juce::KeyPress& key)
{
    // A disabled strip (oscillator B while it is a clone) changes no wave.
    if (! isEnabled())
        return false;
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
    {
        stepWave (-1);
        return true;
    }
    if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
    {
        stepWave (+1);
        return true;
    }
    return false;
}

void WaveStrip::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // The wheel reaches a disabled strip too (its cells pass theirs on): it goes on to the parent.
    if (! isEnabled())
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }
    if (wheel.deltaY > 0.0f)
        stepWave (-1);
    else if (wheel.deltaY < 0.0f)
        stepWave (+1);
}
} // namespace quarlow::ui::widgets
