/*
 * Maps each control variant to its fixed look through one switch, with no state. Every row fills
 * SurfaceVariantStyle by position: rest surface, active surface, mark colour, radius, then
 * insetMark, activeOutline and noMark. The last three are all bools, so swapping two of them, or
 * reordering the fields, still compiles but changes the look.
 */
#include "SurfaceVariantStyle.h"

namespace quarlow::ui
{
SurfaceVariantStyle surfaceVariantStyle (SurfaceVariant variant)
{
    using S = tessik::theme::SurfaceRole;
    using C = tessik::theme::ColourRole;
    using V = SurfaceVariant;

    switch (variant)
    {
        // Keeps one surface at rest and when active, and sets activeOutline and noMark;
        // iconCommand differs from it only in the radius, 2 instead of 4.
        case V::command: return { S::controlCommand, S::controlCommand, C::textPrimary, 4.0f, false, true, true };
        // Unlike command, this one changes its surface when active and leaves all three flags off.
        case V::destructiveCommand: return { S::controlCommand, S::controlActive, C::semanticError, 4.0f, false, false, false };
        case V::iconCommand: return { S::controlCommand, S::controlCommand, C::textPrimary, 2.0f, false, true, true };
        case V::choice: return { S::controlChoice, S::controlActive, C::textPrimary, 2.0f, true, false, false };
        case V::menuChoice: return { S::controlChoice, S::controlActive, C::accentSelection, 2.0f, true, false, false };
        case V::stepper: return { S::control, S::controlActive, C::borderFocus, 2.0f, false, false, false };
        case V::toggle: return { S::controlToggle, S::controlActive, C::accentPrimary, 4.0f, true, false, false };
        case V::textInput: return { S::controlValue, S::controlValue, C::borderFocus, 2.0f, false, false, false };
        // These three share one row, so a change here reaches all of them.
        case V::valueInput:
        case V::scrubValue:
        case V::value: return { S::controlValue, S::controlActive, C::accentDisplay, 2.0f, false, false, false };
        case V::readout: return { S::displayWell, S::displayWell, C::accentDisplay, 2.0f, false, false, false };
        case V::icon: return { S::control, S::controlActive, C::borderFocus, 2.0f, false, false, false };
        case V::waveCell: return { S::control, S::controlActive, C::textPrimary, 2.0f, true, false, false };
        // The overlay's fill without its shadow: a chip casting a panel's shadow put a grey box
        // past its right and lower edges on light cards.
        case V::statusChip: return { S::control, S::controlActive, C::accentPrimary, 2.0f, true, false, false };
        case V::row: return { S::control, S::controlActive, C::accentSelection, 4.0f, true, false, false };
        case V::macro: return { S::control, S::controlActive, C::accentDisplay, 4.0f, false, false, false };
        case V::plot: return { S::displayWell, S::displayWell, C::accentDisplay, 4.0f, false, false, false };
    }
    // Reached by a value without a case above, such as one added to the enum later: plain control
    // surfaces, radius 4 and no flags.
    return { S::control, S::controlActive, C::accentPrimary, 4.0f, false, false, false };
}
} // namespace quarlow::ui
