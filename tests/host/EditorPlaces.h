#pragma once

// Where the editor's parts lie in its design of 1368 by 904 pixels, as it opens (at scale 1, on
// the Sound page), for tests that click them through the display server.
namespace quarlow::host::places
{
struct DesignPoint
{
    int x, y;
};
struct DesignArea
{
    int x, y, width, height;
};

// The header: the logo and the sound's name.
constexpr DesignArea header { 60, 16, 640, 32 };
// The page between the header and the footer.
constexpr DesignArea page { 0, 96, 1368, 740 };
// The footer's page tabs, and the area they lie in.
constexpr DesignArea footer { 20, 862, 520, 20 };
constexpr DesignPoint soundTab { 69, 872 };
constexpr DesignPoint performTab { 393, 872 };
constexpr DesignPoint patternTab { 501, 872 };
// On the Sound page: the cutoff knob, and its value under it.
constexpr DesignPoint cutoffKnob { 272, 379 };
constexpr DesignPoint cutoffValue { 272, 413 };
constexpr DesignArea cutoffValueArea { 244, 405, 56, 16 };
// Well inside the editor: where the pointer comes in.
constexpr DesignPoint inside { 684, 452 };
// On the Pattern page: the grid cells of the first three steps, on one row.
constexpr DesignPoint firstGridCells[] { { 112, 441 }, { 191, 441 }, { 270, 441 } };
// On the Perform page: the first macro's name.
constexpr DesignPoint firstMacroName { 180, 632 };
} // namespace quarlow::host::places
