#pragma once

#include "SurfaceVariant.h"
#include "tessik/theme/ThemeRoles.h"

namespace quarlow::ui
{
// What one variant looks like: its surfaces at rest and when active, the colour of its active
// mark, its corner radius and how the mark is drawn.
struct SurfaceVariantStyle
{
    tessik::theme::SurfaceRole restSurface;
    tessik::theme::SurfaceRole activeSurface;
    tessik::theme::ColourRole markColour;
    float radius;
    bool insetMark;
    bool activeOutline;
    bool noMark;
};

SurfaceVariantStyle surfaceVariantStyle (SurfaceVariant variant);
} // namespace quarlow::ui
