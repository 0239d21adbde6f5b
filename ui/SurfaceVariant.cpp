/*
 * Translates the text of a component's property into a surface variant. surfaceVariantOf reads the
 * property and hands its text to surfaceVariantFromName, which searches a constant table from the
 * top and returns the caller's fallback when no name matches.
 */
#include "SurfaceVariant.h"

namespace quarlow::ui
{
namespace
{
struct VariantName
{
    const char* name;
    SurfaceVariant variant;
};

// Two names may share a variant: "choice" and "choiceField" both give choice. The command variant
// has no name here, so these lookups return it only as the fallback.
const VariantName variantNames[] = {
    { "destructiveCommand", SurfaceVariant::destructiveCommand },
    { "iconCommand", SurfaceVariant::iconCommand },
    { "choice", SurfaceVariant::choice },
    { "choiceField", SurfaceVariant::choice },
    { "menuChoice", SurfaceVariant::menuChoice },
    { "stepper", SurfaceVariant::stepper },
    { "toggle", SurfaceVariant::toggle },
    { "textInput", SurfaceVariant::textInput },
    { "valueInput", SurfaceVariant::valueInput },
    { "valueField", SurfaceVariant::valueInput },
    { "scrubValue", SurfaceVariant::scrubValue },
    { "readout", SurfaceVariant::readout },
    { "value", SurfaceVariant::value },
    { "icon", SurfaceVariant::icon },
    { "iconButton", SurfaceVariant::icon },
    { "waveCell", SurfaceVariant::waveCell },
    { "statusChip", SurfaceVariant::statusChip },
    { "row", SurfaceVariant::row },
    { "macro", SurfaceVariant::macro },
    { "plot", SurfaceVariant::plot },
    { "plotPanel", SurfaceVariant::plot },
};
} // namespace

SurfaceVariant surfaceVariantFromName (const juce::String& name, SurfaceVariant fallback)
{
    for (const auto& entry : variantNames)
        if (name == entry.name)
            return entry.variant;
    return fallback;
}

SurfaceVariant surfaceVariantOf (const juce::Component& component, SurfaceVariant fallback)
{
    // An unset property reads as empty text, which matches no entry and gives the fallback.
    return surfaceVariantFromName (component.getProperties()[surfaceVariantProperty].toString(), fallback);
}
} // namespace quarlow::ui
