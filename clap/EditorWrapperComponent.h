#pragma once

#include "ClapJuceWrapper.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>
#include <memory>

class EditorHostContext;

// The plug-in window inside the host's: holds the processor's editor and keeps the host window's
// size and the editor's size in step both ways, through the host's scale. Two guards break the
// loops between the editor's bounds, this component's bounds and the host's resize request.
class ClapJuceWrapper::EditorWrapperComponent final : public juce::Component
{
public:
    EditorWrapperComponent (ClapJuceWrapper& wrapper, const clap::helpers::HostAccess& hostAccess);
    ~EditorWrapperComponent() override;

    // Takes the processor's new editor (or null) and shows it at the wrapper's scale.
    void setEditor (std::unique_ptr<juce::AudioProcessorEditor> newEditor);
    juce::AudioProcessorEditor* getEditor() const noexcept { return editor.get(); }

    // The host's scale changed: the editor keeps its own size and shows it scaled.
    void applyEditorScale (float scale);
    // Asks the host to fit its window to the editor's scaled area, then follows it.
    void resizeHostWindow();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void childBoundsChanged (juce::Component* child) override;

private:
    juce::Rectangle<int> editorAreaHere() const;
    // Sizes the editor to the whole pixels of its own that the window shows at the host's scale.
    void fitEditorIntoWindow();

    const clap::helpers::HostAccess& access;
    ClapJuceWrapper& owner;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorHostContext> hostContext;
    juce::Rectangle<int> lastBounds;
    bool settingEditorBounds = false;
    bool settingOwnBounds = false;

    JUCE_DECLARE_NON_COPYABLE (EditorWrapperComponent)
};
