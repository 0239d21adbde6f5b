#include "SoftwareRasteriserFallback.h"

namespace quarlow::ui
{
bool isSoftwareRasteriser (const juce::String& rendererName)
{
    const auto name = rendererName.toLowerCase();
    return name.contains ("llvmpipe") || name.contains ("softpipe") || name.contains ("swrast");
}

SoftwareRasteriserFallback::SoftwareRasteriserFallback (std::function<void()> onSoftwareRasteriser)
    : onSoftware (std::move (onSoftwareRasteriser))
{
}

SoftwareRasteriserFallback::~SoftwareRasteriserFallback() { alive->store (false); }

void SoftwareRasteriserFallback::newOpenGLContextCreated()
{
    // On the render thread, with the new context current.
    const auto* name = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_RENDERER));
    if (name == nullptr || ! isSoftwareRasteriser (juce::String (name)))
        return;
    juce::MessageManager::callAsync ([flag = alive, this]
                                     {
                                         if (flag->load() && onSoftware)
                                             onSoftware();
                                     });
}
} // namespace quarlow::ui
