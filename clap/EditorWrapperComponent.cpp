#include "EditorWrapperComponent.h"

#include "EditorHostContext.h"

#include <algorithm>
#include <cmath>

ClapJuceWrapper::EditorWrapperComponent::EditorWrapperComponent (ClapJuceWrapper& wrapper,
                                                                 const clap::helpers::HostAccess& hostAccess)
    : access (hostAccess), owner (wrapper)
{
    setOpaque (true);
}

ClapJuceWrapper::EditorWrapperComponent::~EditorWrapperComponent()
{
    if (editor == nullptr)
        return;
    // A menu left open must not outlive the editor it belongs to.
    juce::PopupMenu::dismissAllActiveMenus();
    owner.processor->editorBeingDeleted (editor.get());
    editor->setHostContext (nullptr);
    hostContext.reset();
    editor.reset();
}

void ClapJuceWrapper::EditorWrapperComponent::setEditor (std::unique_ptr<juce::AudioProcessorEditor> newEditor)
{
    editor = std::move (newEditor);
    if (editor == nullptr)
        return;

    hostContext = std::make_unique<EditorHostContext> (access, owner.parameterMap, *editor);
    editor->setHostContext (hostContext.get());
    editor->setScaleFactor (owner.editorScale);
    addAndMakeVisible (*editor);
    editor->setTopLeftPosition (0, 0);
    lastBounds = editorAreaHere();
    const juce::ScopedValueSetter<bool> guard (settingOwnBounds, true);
    setBounds (lastBounds);
}

void ClapJuceWrapper::EditorWrapperComponent::applyEditorScale (float scale)
{
    if (editor == nullptr)
        return;
    // The editor's own size, not the window's size taken back through the old scale: that one was
    // rounded up to whole pixels, and would grow the editor with every scale the host sets.
    const auto unscaled = editor->getLocalBounds();
    {
        const juce::ScopedValueSetter<bool> guard (settingEditorBounds, true);
        editor->setScaleFactor (scale);
        editor->setBounds (0, 0, unscaled.getWidth(), unscaled.getHeight());
    }
    lastBounds = editorAreaHere();
    resizeHostWindow();
    repaint();
}

void ClapJuceWrapper::EditorWrapperComponent::resizeHostWindow()
{
    if (editor == nullptr)
        return;
    const auto area = editorAreaHere();
    // The window follows the editor here, so its resized callback must not size the editor from
    // the window: the area is rounded up to whole pixels at the host's scale.
    const juce::ScopedValueSetter<bool> guard (settingOwnBounds, true);
    if (access.gui != nullptr && access.gui->request_resize != nullptr)
    {
        access.requireMainThreadForHostCall ("gui.request_resize");
        if (! access.gui->request_resize (access.host(), static_cast<std::uint32_t> (area.getWidth()),
                                          static_cast<std::uint32_t> (area.getHeight()))
            && ! getLocalBounds().isEmpty())
        {
            // Refused: the host's window keeps its size, so the editor fits back into it; grown
            // past it, the rest would be cut off and get_size would name a size the host never took.
            fitEditorIntoWindow();
            return;
        }
    }
    setBounds (0, 0, area.getWidth(), area.getHeight());
}

void ClapJuceWrapper::EditorWrapperComponent::paint (juce::Graphics& g)
{
    // Where the host's scale does not divide the window, the editor falls short of it by less
    // than one of its own pixels: that strip shows the editor's ground.
    g.fillAll (editor != nullptr ? editor->findColour (juce::ResizableWindow::backgroundColourId) : juce::Colours::black);
}

void ClapJuceWrapper::EditorWrapperComponent::resized()
{
    if (editor == nullptr || settingOwnBounds)
        return;
    fitEditorIntoWindow();
}

void ClapJuceWrapper::EditorWrapperComponent::fitEditorIntoWindow()
{
    // The host's window is the window: the editor takes the whole pixels of its own that fit in
    // it at the host's scale. Converted with rounding outwards, it reached up to a scaled pixel
    // past the window's right and bottom edges, which the host cut off.
    const auto inEditor = editor->getLocalArea (this, getLocalBounds().toFloat());
    constexpr float slack = 1.0e-3f;
    int width = static_cast<int> (std::floor (inEditor.getWidth() + slack));
    int height = static_cast<int> (std::floor (inEditor.getHeight() + slack));
    // A window the host may take is at least the editor's smallest size, scaled and rounded down:
    // the editor stays at that size, short of the window's edge by less than a pixel.
    if (const auto* constrainer = editor->getConstrainer())
    {
        width = std::max (width, constrainer->getMinimumWidth());
        height = std::max (height, constrainer->getMinimumHeight());
    }
    {
        const juce::ScopedValueSetter<bool> guard (settingEditorBounds, true);
        editor->setBounds (0, 0, width, height);
    }
    lastBounds = getLocalBounds();
    repaint();
}

void ClapJuceWrapper::EditorWrapperComponent::childBoundsChanged (juce::Component*)
{
    if (settingEditorBounds)
        return;
    const auto area = editorAreaHere();
    if (area == lastBounds)
        return;
    lastBounds = area;
    resizeHostWindow();
    repaint();
}

juce::Rectangle<int> ClapJuceWrapper::EditorWrapperComponent::editorAreaHere() const
{
    return editor != nullptr ? getLocalArea (editor.get(), editor->getLocalBounds()) : juce::Rectangle<int>();
}
