#pragma once

#include "clap/helpers/HostAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <unordered_map>

// What the editor may ask of the host: its own context menu for a parameter (or for the whole
// plug-in), through the host's context-menu extension.
class EditorHostContext final : public juce::AudioProcessorEditorHostContext
{
public:
    using ParameterIds = std::unordered_map<const juce::AudioProcessorParameter*, clap_id>;

    // editor: the component whose coordinates the editor's menu positions are in.
    EditorHostContext (const clap::helpers::HostAccess& hostAccess, const ParameterIds& parameterIds, juce::Component& editor);
    ~EditorHostContext() override;

    // Null without a complete host context-menu extension.
    std::unique_ptr<juce::HostProvidedContextMenu> getContextMenuForParameter (const juce::AudioProcessorParameter* parameter) const override;

private:
    const clap::helpers::HostAccess& access;
    const ParameterIds& ids;
    juce::Component& editorComponent;
    // Menus the editor still holds, and their chosen actions, may outlive this context (and the
    // plug-in); they reach the host only while it lives.
    std::shared_ptr<const clap::helpers::HostAccess*> liveAccess;
};
