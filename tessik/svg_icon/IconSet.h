#pragma once

#include "IconPainting.h"

#include <atomic>
#include <mutex>
#include <vector>

namespace tessik::svg_icon
{
// A fixed number of icons, each created by the factory on its first request (by whichever thread
// asks first, exactly once, also when the factory gives null) and kept while the set lives.
class IconSet
{
public:
    using Factory = std::function<std::unique_ptr<juce::Drawable> (int index)>;

    IconSet (int count, Factory factory);

    int size() const noexcept { return static_cast<int> (drawables.size()); }

    // The icon, or null for an index outside 0..count-1 or an icon that could not be made.
    const juce::Drawable* get (int index);

    // centeredPainter of the icon, or an empty function when there is none. Valid while the set lives.
    IconPainter painter (int index, int iconSize);

    void paint (juce::Graphics& g, int index, juce::Rectangle<float> area, juce::Colour colour, float inset);

private:
    std::vector<std::unique_ptr<juce::Drawable>> drawables;
    // Read without the lock by threads that find an icon made; hence atomic, published with release.
    std::unique_ptr<std::atomic<bool>[]> created;
    std::mutex creationLock;
    Factory factory;

    JUCE_DECLARE_NON_COPYABLE (IconSet)
};
} // namespace tessik::svg_icon
