/*
 * Keeps one replaceable function for the whole process and asks it on each call, falling back to
 * JUCE while it is empty.
 */
#include "DesktopDarkMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace quarlow::ui
{
namespace
{
std::function<bool()>& reader()
{
    static std::function<bool()> current;
    return current;
}
} // namespace

bool desktopDarkMode()
{
    if (reader())
        return reader()();
    return juce::Desktop::getInstance().isDarkModeActive();
}

void setDesktopDarkModeReader (std::function<bool()> newReader)
{
    reader() = std::move (newReader);
}
} // namespace quarlow::ui
