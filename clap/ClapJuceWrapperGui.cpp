// The gui extension: the processor's editor inside a window that the host owns.
#include "ClapJuceWrapper.h"

#include "EditorWrapperComponent.h"
#include "ui/hosting/EmbeddedWindowErrors.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

juce::Rectangle<int> ClapJuceWrapper::scaleRectangle (juce::Rectangle<int> rectangle) const noexcept
{
    if (std::abs (editorScale - 1.0f) < 0.001f)
        return rectangle;
    const auto scaled = [this] (int value) { return juce::roundToInt (static_cast<float> (value) * editorScale); };
    return { scaled (rectangle.getX()), scaled (rectangle.getY()), scaled (rectangle.getWidth()), scaled (rectangle.getHeight()) };
}

bool ClapJuceWrapper::guiIsApiSupported (const char* api, bool isFloating) noexcept
{
    // Embedded only, and on Linux the host's window is an X11 window.
    return ! isFloating && std::strcmp (api, CLAP_WINDOW_API_X11) == 0;
}

bool ClapJuceWrapper::guiCreate (const char* api, bool isFloating) noexcept
{
    // Only the windows is_api_supported offers: set_parent reads the host's window as an X window
    // id, whatever kind of handle the host named.
    if (api == nullptr || ! guiIsApiSupported (api, isFloating))
        return false;
    try
    {
        const juce::MessageManagerLock lock;
        if (editorWrapper == nullptr)
            editorWrapper = std::make_unique<EditorWrapperComponent> (*this, hostAccess);

        // The processor shows one editor at a time; another one open elsewhere keeps it.
        std::unique_ptr<juce::AudioProcessorEditor> editor;
        if (processor->getActiveEditor() == nullptr)
            editor.reset (processor->createEditorIfNeeded());
        editorWrapper->setEditor (std::move (editor));
        if (editorWrapper->getEditor() == nullptr)
            return false;
        // Values the host set while no editor was open are told now, and from here on at the
        // latest on the editor's tick.
        takeUpMainThreadWork();
        editorTick.start();
        return true;
    }
    catch (...)
    {
        pluginMisbehaving ("the editor could not be created");
        return false;
    }
}

void ClapJuceWrapper::guiDestroy() noexcept
{
    editorTick.stop();
    if (editorWrapper != nullptr)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        editorWrapper.reset();
    }
    // The host may have closed its window first, the plug-in's with it: the errors of the
    // teardown above must not reach the host.
    embeddedWindowErrors.reset();
    windowParented = false;
}

bool ClapJuceWrapper::guiSetScale (double scale) noexcept
{
    // Nothing sensible draws at a zero, negative or undefined scale: refused, nothing changes.
    if (! std::isfinite (scale) || scale <= 0.0)
        return false;
    // Some hosts give percentages.
    if (scale > 50.0)
        scale *= 0.01;
    // Beyond these the window would be empty or larger than a window can be (and the scaled sizes
    // would no longer fit an int): refused, as unusable.
    constexpr double smallestScale = 0.25, largestScale = 8.0;
    if (scale < smallestScale || scale > largestScale)
        return false;
    editorScale = static_cast<float> (scale);
    if (editorWrapper != nullptr)
        editorWrapper->applyEditorScale (editorScale);
    return true;
}

bool ClapJuceWrapper::guiGetSize (std::uint32_t* width, std::uint32_t* height) noexcept
{
    const juce::MessageManagerLock lock;
    if (editorWrapper != nullptr && editorWrapper->getEditor() != nullptr)
    {
        *width = static_cast<std::uint32_t> (editorWrapper->getWidth());
        *height = static_cast<std::uint32_t> (editorWrapper->getHeight());
        return true;
    }
    *width = 1000;
    *height = 800;
    return false;
}

bool ClapJuceWrapper::guiCanResize() noexcept
{
    if (editorWrapper == nullptr || editorWrapper->getEditor() == nullptr)
        return true;
    return editorWrapper->getEditor()->isResizable();
}

namespace
{
// The smallest whole numbers in this ratio, for hosts that keep a window's shape by integers.
std::pair<std::uint32_t, std::uint32_t> wholeAspectRatio (double ratio) noexcept
{
    constexpr std::uint32_t largestDenominator = 10000;
    for (std::uint32_t height = 1; height <= largestDenominator; ++height)
    {
        const double width = ratio * height;
        if (width >= 1.0 && std::abs (width - std::round (width)) < 1.0e-6 * width)
            return { static_cast<std::uint32_t> (std::round (width)), height };
    }
    return { static_cast<std::uint32_t> (std::max (1.0, std::round (ratio * largestDenominator))), largestDenominator };
}
} // namespace

bool ClapJuceWrapper::guiGetResizeHints (clap_gui_resize_hints_t* hints) noexcept
{
    // Answered in every case: a host that gets no hints reports an error and may not resize at all.
    *hints = {};
    auto* editor = editorWrapper != nullptr ? editorWrapper->getEditor() : nullptr;
    if (editor == nullptr || ! editor->isResizable())
        return true;
    hints->can_resize_horizontally = true;
    hints->can_resize_vertically = true;
    // The editor keeps its design's shape at every size (adjust_size gives the width from the
    // height); the host's scale scales both sides alike.
    if (const auto* constrainer = editor->getConstrainer(); constrainer != nullptr && constrainer->getFixedAspectRatio() > 0.0)
    {
        const auto [width, height] = wholeAspectRatio (constrainer->getFixedAspectRatio());
        hints->preserve_aspect_ratio = true;
        hints->aspect_ratio_width = width;
        hints->aspect_ratio_height = height;
    }
    return true;
}

bool ClapJuceWrapper::guiAdjustSize (std::uint32_t* width, std::uint32_t* height) noexcept
{
    auto* editor = editorWrapper != nullptr ? editorWrapper->getEditor() : nullptr;
    if (editor == nullptr || ! editor->isResizable())
        return false;
    const auto* constrainer = editor->getConstrainer();
    if (constrainer == nullptr)
        return true;

    const auto minimum = scaleRectangle ({ constrainer->getMinimumWidth(), constrainer->getMinimumHeight() });
    const auto maximum = scaleRectangle ({ constrainer->getMaximumWidth(), constrainer->getMaximumHeight() });
    const auto fit = [] (std::uint32_t value, int low, int high) {
        const auto asked = static_cast<std::int64_t> (value);
        if (asked < low)
            return static_cast<std::uint32_t> (low);
        return static_cast<std::uint32_t> (std::min<std::int64_t> (asked, high));
    };
    *width = fit (*width, minimum.getWidth(), maximum.getWidth());
    *height = fit (*height, minimum.getHeight(), maximum.getHeight());

    const auto ratio = constrainer->getFixedAspectRatio();
    if (ratio > 0.0)
        *width = static_cast<std::uint32_t> (juce::roundToInt (static_cast<float> (*height) * static_cast<float> (ratio)));
    return true;
}

bool ClapJuceWrapper::guiSetSize (std::uint32_t width, std::uint32_t height) noexcept
{
    auto* editor = editorWrapper != nullptr ? editorWrapper->getEditor() : nullptr;
    if (editor == nullptr || ! editor->isResizable())
        return false;
    // A size outside the editor's limits (none at all, or larger than any screen) is refused and
    // changes nothing: the window could not take it, and one too large for the display brings the
    // painting down.
    if (const auto* constrainer = editor->getConstrainer())
    {
        // Whole pixels either way: the window rounds the scaled editor up, and a host gives back
        // the sizes it was told.
        const auto within = [this] (std::uint32_t value, int low, int high) {
            const auto asked = static_cast<double> (value);
            return asked >= std::floor (low * static_cast<double> (editorScale)) && asked <= std::ceil (high * static_cast<double> (editorScale));
        };
        if (! within (width, constrainer->getMinimumWidth(), constrainer->getMaximumWidth())
            || ! within (height, constrainer->getMinimumHeight(), constrainer->getMaximumHeight()))
            return false;
    }
    const auto toInt = [] (std::uint32_t value) { return static_cast<int> (std::min<std::uint32_t> (value, INT32_MAX)); };
    editorWrapper->setSize (toInt (width), toInt (height));
    return true;
}

bool ClapJuceWrapper::guiSetParent (const clap_window_t* window) noexcept
{
    // No X window has the id 0: given that, the window would open on its own, outside the host.
    if (window->x11 == 0)
    {
        hostMisbehaving ("clap_plugin_gui.set_parent() was called with no window");
        return false;
    }
    windowParented = true;
    if (editorWrapper == nullptr)
        return true;
    editorWrapper->setVisible (false);
    // The framework leaves a window that is already on the desktop where it is, whatever parent
    // it is given: taken off first, it goes into the host's new window.
    if (editorWrapper->isOnDesktop())
        editorWrapper->removeFromDesktop();
    if (embeddedWindowErrors == nullptr)
        embeddedWindowErrors = std::make_unique<quarlow::ui::hosting::EmbeddedWindowErrors>();
    editorWrapper->setTopLeftPosition (0, 0);
    editorWrapper->addToDesktop (0, reinterpret_cast<void*> (static_cast<juce::pointer_sized_uint> (window->x11)));
    editorWrapper->setVisible (true);
    return true;
}

bool ClapJuceWrapper::guiShow() noexcept
{
    return editorWrapper != nullptr && editorWrapper->getEditor() != nullptr && windowParented;
}
