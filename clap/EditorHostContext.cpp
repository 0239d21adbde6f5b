/*
 * Makes the menu object for a parameter or for the whole plug-in. This context holds the owning
 * pointer to the host access and hands the menus weak copies, so destroying the context is what
 * cuts them off.
 */
#include "EditorHostContext.h"

#include "EditorContextMenu.h"

EditorHostContext::EditorHostContext (const clap::helpers::HostAccess& hostAccess, const ParameterIds& parameterIds,
                                      juce::Component& editor)
    : access (hostAccess), ids (parameterIds), editorComponent (editor), liveAccess (std::make_shared<const clap::helpers::HostAccess*> (&hostAccess))
{
}

EditorHostContext::~EditorHostContext() = default;

std::unique_ptr<juce::HostProvidedContextMenu>
EditorHostContext::getContextMenuForParameter (const juce::AudioProcessorParameter* parameter) const
{
    if (access.contextMenu == nullptr || ! access.hasCompleteContextMenu())
        return nullptr;

    // A null parameter keeps this global target.
    clap_context_menu_target_t target { CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL, 0 };
    if (parameter != nullptr)
    {
        const auto found = ids.find (parameter);
        target = { CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, found != ids.end() ? found->second : 0 };
    }
    return std::make_unique<EditorContextMenu> (target, liveAccess, &editorComponent);
}
