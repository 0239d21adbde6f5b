#pragma once

#include "tessik/theme/EditFieldFrame.h"

namespace quarlow::ui
{
// The accent frame of a field being edited, as the widget library paints it.
using tessik::theme::paintEditFieldFrame;
} // namespace quarlow::ui
