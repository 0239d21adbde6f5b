#pragma once

#include "tessik/theme/Theme.h"

namespace quarlow::ui
{
// Makes the widget library's active theme the built-in default with every colour role taken from
// the tokens (surface.lifted from bg.surface3); surface styles and shadows stay the default's.
void publishTokensToTheme();

// The tokens that a widget-library theme implies; the tokens it has nothing for keep their values.
void tokensFromWidgetTheme (const tessik::theme::Theme& theme);

// Takes a widget-library theme as the active one and the tokens from it, control tokens derived
// from the new colours.
void applyWidgetTheme (const tessik::theme::Theme& theme);
} // namespace quarlow::ui
