#pragma once

#include <juce_opengl/juce_opengl.h>

#include <atomic>
#include <functional>

namespace quarlow::ui
{
// True for the renderer names of the CPU rasterisers that stand in for a missing graphics card
// (Mesa's llvmpipe, softpipe and swrast).
bool isSoftwareRasteriser (const juce::String& rendererName);

// Watches the editor's OpenGL context as it comes up. Where the context is only a CPU rasteriser
// (a machine or virtual display without a graphics driver), compositing the whole window on every
// repaint costs far more than the framework's own software renderer, which repaints only what
// changed: the editor then detaches the context and paints without it. Either way onSettled
// follows, once the context is up and judged. The callbacks run on the message thread.
class SoftwareRasteriserFallback : public juce::OpenGLRenderer
{
public:
    explicit SoftwareRasteriserFallback (std::function<void()> onSoftwareRasteriser, std::function<void()> onSettled = {});
    ~SoftwareRasteriserFallback() override;

    void newOpenGLContextCreated() override;
    void renderOpenGL() override {}
    void openGLContextClosing() override {}

private:
    std::function<void()> onSoftware;
    std::function<void()> onSettledContext;
    // Shared with the message that reports back, which may run after this object is gone.
    std::shared_ptr<std::atomic<bool>> alive = std::make_shared<std::atomic<bool>> (true);
};
} // namespace quarlow::ui
