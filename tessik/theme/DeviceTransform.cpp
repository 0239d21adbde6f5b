#include "DeviceTransform.h"

namespace tessik::theme
{
namespace
{
// The software renderer keeps its state stack protected and offers no getter for the transform.
// A pointer to the member, taken through a derived type, reads it from the renderer as it is.
struct RendererStateReader : juce::LowLevelGraphicsSoftwareRenderer
{
    static juce::AffineTransform transformOf (juce::LowLevelGraphicsSoftwareRenderer& renderer)
    {
        constexpr auto stackMember = &RendererStateReader::stack;
        return (renderer.*stackMember)->transform.getTransform();
    }
};
} // namespace

std::optional<juce::AffineTransform> deviceTransform (juce::Graphics& g)
{
    if (auto* renderer = dynamic_cast<juce::LowLevelGraphicsSoftwareRenderer*> (&g.getInternalContext()))
        return RendererStateReader::transformOf (*renderer);
    return std::nullopt;
}
} // namespace tessik::theme
