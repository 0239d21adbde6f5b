#pragma once

#include "SurfaceVariant.h"
#include "tessik/theme/SurfaceState.h"

namespace quarlow::ui
{
// How a control describes itself to paintControlSurface: the widget library's record.
using SurfaceState = tessik::theme::SurfaceState;
namespace visual_state = tessik::theme::visual_state;
} // namespace quarlow::ui
