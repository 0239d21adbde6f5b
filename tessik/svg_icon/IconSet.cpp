/*
 * Makes icons lazily and hands them out for painting. Both painter and paint go through get, which
 * reads a per-slot flag without locking and takes the mutex only while the slot is unmade.
 */
#include "IconSet.h"

namespace tessik::svg_icon
{
IconSet::IconSet (int count, Factory f)
    : drawables (static_cast<size_t> (juce::jmax (0, count))),
      created (new std::atomic<bool>[drawables.size()]),
      factory (std::move (f))
{
    // The array's new leaves the flags without a dependable value before C++20, so each is set
    // explicitly.
    for (size_t i = 0; i < drawables.size(); ++i)
        created[i].store (false, std::memory_order_relaxed);
}

const juce::Drawable* IconSet::get (int index)
{
    if (index < 0 || index >= size())
        return nullptr;

    const auto slot = static_cast<size_t> (index);
    if (created[slot].load (std::memory_order_acquire))
        return drawables[slot].get();

    const std::lock_guard<std::mutex> lock (creationLock);
    // Checked again under the lock, as another thread may have made the icon while this one
    // waited.
    if (! created[slot].load (std::memory_order_relaxed))
    {
        drawables[slot] = factory ? factory (index) : nullptr;
        // Set after the drawable is stored, so a thread that sees true also sees the pointer.
        created[slot].store (true, std::memory_order_release);
    }
    return drawables[slot].get();
}

IconPainter IconSet::painter (int index, int iconSize)
{
    if (auto* drawable = get (index))
        return centeredPainter (drawable, iconSize);
    return {};
}

void IconSet::paint (juce::Graphics& g, int index, juce::Rectangle<float> area, juce::Colour colour, float inset)
{
    if (auto* drawable = get (index))
        paintIcon (g, drawable, area, colour, inset);
}
} // namespace tessik::svg_icon
