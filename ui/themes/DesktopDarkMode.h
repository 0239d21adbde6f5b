#pragma once

#include <functional>

namespace quarlow::ui
{
// Whether the desktop asks for dark colours now. Read through a replaceable reader so that tests
// (and desktops the framework cannot ask) decide it; the default asks the framework.
bool desktopDarkMode();
// An empty function restores the framework's answer.
void setDesktopDarkModeReader (std::function<bool()> reader);
} // namespace quarlow::ui
