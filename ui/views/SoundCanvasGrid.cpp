#include "SoundCanvasGrid.h"

namespace quarlow::ui::views
{
namespace
{
constexpr int pitch = 112;
constexpr int gutter = 8;

struct GridCell
{
    int column, row, width, height;
};

// In slot order.
constexpr std::array<GridCell, (size_t) SoundCanvasSlot::count> cells { {
    { 0, 0, 4, 2 },  // OSC 1
    { 6, 0, 4, 2 },  // OSC 2
    { 4, 0, 2, 2 },  // centre panel
    { 10, 0, 1, 3 }, // sub
    { 11, 0, 1, 3 }, // noise
    { 0, 2, 3, 2 },  // filter
    { 3, 2, 3, 2 },  // drive
    { 0, 4, 12, 3 }, // envelopes
    { 6, 2, 4, 2 },  // LFO
    { 10, 3, 2, 1 }, // macro strip
} };
} // namespace

juce::Rectangle<int> soundCanvasSlotBounds (SoundCanvasSlot slot)
{
    const auto index = (size_t) slot;
    if (index >= cells.size())
        return {};
    const auto& c = cells[index];
    return { c.column * pitch, c.row * pitch, c.width * pitch - gutter, c.height * pitch - gutter };
}
} // namespace quarlow::ui::views
