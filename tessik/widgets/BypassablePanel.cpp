/*
 * Lays out a title row with an optional chip at its right end, and fades the title and the
 * registered children while the panel is off. The installer and the chip's change callback both go
 * through setPanelEnabled, whose stored state also decides how a child registered later starts
 * out. The chip belongs to the caller, while the panel keeps a plain pointer to it for layout.
 */
#include "BypassablePanel.h"

namespace tessik::widgets
{
namespace
{
constexpr float dimmedAlpha = 0.7f;
}

BypassablePanel::BypassablePanel (const juce::String& text) : title (text)
{
    juce::Component::setTitle (text);
    addAndMakeVisible (title);
}

std::unique_ptr<BypassToggleChip> BypassablePanel::installEnableControl (juce::AudioProcessorValueTreeState& tree,
                                                                         const juce::String& parameterId, const juce::String& chipTitle,
                                                                         const juce::String& chipDescription, int size,
                                                                         EnableBinding binding)
{
    auto chip = std::make_unique<BypassToggleChip> (tree, parameterId, chipTitle, chipDescription, binding);
    addAndMakeVisible (*chip);
    // resized() dereferences this pointer and nothing here clears it, so the returned chip must
    // outlive later layouts of the panel.
    enableControl = chip.get();
    enableControlSize = juce::jmax (1, size);
    resized();
    chip->onEnabledChanged = [this] (bool isOn) { setPanelEnabled (isOn); };
    // The callback covers later changes only, so the starting state is read once by hand;
    // setPanelEnabled returns at once if it already matches.
    setPanelEnabled (chip->getToggleState());
    return chip;
}

void BypassablePanel::addBypassable (juce::Component* component)
{
    if (component == nullptr)
        return;
    // Held as a SafePointer, so a child deleted before the panel reads as null and setPanelEnabled
    // passes over it.
    dimmedChildren.emplace_back (component);
    component->setAlpha (enabled ? 1.0f : dimmedAlpha);
}

void BypassablePanel::setPanelEnabled (bool shouldBeEnabled)
{
    if (shouldBeEnabled == enabled)
        return;
    enabled = shouldBeEnabled;
    title.setSubtitle (enabled ? juce::String() : bypassedText);

    const float alpha = enabled ? 1.0f : dimmedAlpha;
    title.setAlpha (alpha);
    for (auto& child : dimmedChildren)
        if (auto* c = child.getComponent())
            c->setAlpha (alpha);
    repaint();
}

void BypassablePanel::setBypassedText (juce::String text)
{
    bypassedText = std::move (text);
}

int BypassablePanel::getContentTop() const noexcept
{
    return enableControl != nullptr ? enableControlSize + 12 : headerExtent;
}

int BypassablePanel::getHeaderRightReserve() const noexcept
{
    // The chip and the gaps on either side of it.
    return enableControl != nullptr ? enableControlSize + 12 : 0;
}

void BypassablePanel::resized()
{
    const auto b = getLocalBounds();
    const int top = juce::jmin (8, b.getHeight());
    // In a 300 by 200 panel the row is 260 by 24 at (20, 8); a chip of size 24 then starts at x
    // 256 and the title gets 260 - 24 - 4 = 232 pixels.
    juce::Rectangle<int> row (b.getX() + 20, b.getY() + top, juce::jmax (0, b.getWidth() - 40),
                              juce::jmax (0, juce::jmin (24, b.getHeight() - top)));

    if (enableControl != nullptr)
    {
        const int cw = juce::jmin (enableControlSize, row.getWidth());
        enableControl->setBounds (row.getRight() - cw, row.getY() + 4, cw, row.getHeight());
        auto titleArea = row.withTrimmedRight (cw);
        titleArea.removeFromRight (juce::jmin (4, titleArea.getWidth()));
        title.setBounds (titleArea);
        return;
    }
    title.setBounds (row.withTrimmedRight (juce::jmin (headerExtent, row.getWidth())));
}
} // namespace tessik::widgets
