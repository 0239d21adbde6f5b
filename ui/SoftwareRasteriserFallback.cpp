/*
 * Judges each new OpenGL context by its renderer name and posts the verdict to the message thread,
 * where the callbacks run. The posted message shares the alive flag with the object, whose
 * destructor clears it, so a late message does nothing.
 */
#include "SoftwareRasteriserFallback.h"

namespace quarlow::ui
{
bool isSoftwareRasteriser (const juce::String& rendererName)
{
    // Searched as a part of the name, since drivers add details after it.
    const auto name = rendererName.toLowerCase();
    return name.contains ("llvmpipe") || name.contains ("softpipe") || name.contains ("swrast");
}

SoftwareRasteriserFallback::SoftwareRasteriserFallback (std::function<void()> onSoftwareRasteriser, std::function<void()> onSettled)
    : onSoftware (std::move (onSoftwareRasteriser)), onSettledContext (std::move (onSettled))
{
}

SoftwareRasteriserFallback::~SoftwareRasteriserFallback() { alive->store (false); }

void SoftwareRasteriserFallback::newOpenGLContextCreated()
{
    // On the render thread, with the new context current.
    const auto* name = reinterpret_cast<const char*> (juce::gl::glGetString (juce::gl::GL_RENDERER));
    // A null name counts as no software rasteriser.
    const bool software = name != nullptr && isSoftwareRasteriser (juce::String (name));
    // The flag is copied, so it outlives the object; this may be used only after the flag is
    // checked.
    juce::MessageManager::callAsync ([flag = alive, this, software]
                                     {
                                         if (! flag->load())
                                             return;
                                         if (software && onSoftware)
                                             onSoftware();
                                         if (onSettledContext)
                                             onSettledContext();
                                     });
}
} // namespace quarlow::ui
