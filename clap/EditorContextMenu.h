#pragma once

#include "clap/helpers/ContextMenuBuilder.h"
#include "clap/helpers/HostAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <memory>
#include <vector>

// The host's context menu for one target (a parameter, or the whole plug-in): as a framework
// popup menu built from the host's items, or shown by the host itself.
class EditorContextMenu final : public juce::HostProvidedContextMenu
{
public:
    // The host, while the plug-in's window lives; empty afterwards.
    using LiveHostAccess = std::weak_ptr<const clap::helpers::HostAccess*>;

    // editor: where the positions given to showNativeMenu are measured from.
    EditorContextMenu (clap_context_menu_target_t target, LiveHostAccess hostAccess, juce::Component* editor);
    ~EditorContextMenu() override;

    // The host's items, asked afresh on each call.
    juce::PopupMenu getEquivalentPopupMenu() const override;
    // position: relative to the editor's top left corner, in the editor's pixels.
    void showNativeMenu (juce::Point<int> position) const override;

    // Turns the host's items into a framework menu: entries, ticks, separators, titles and
    // submenus nested to any depth.
    class MenuBuilder final : public clap::helpers::ContextMenuBuilder
    {
    public:
        MenuBuilder (LiveHostAccess hostAccess, const clap_context_menu_target_t& target);

        bool addItem (clap_context_menu_item_kind_t kind, const void* data) override;
        bool supports (clap_context_menu_item_kind_t) const noexcept override { return true; }

        void clear();
        const juce::PopupMenu& rootMenu() const noexcept { return menus.front().menu; }

    private:
        struct Level
        {
            juce::PopupMenu menu;
            juce::String label;
            bool enabled = true;
        };

        void addEntry (const char* label, bool enabled, bool ticked, clap_id actionId);

        LiveHostAccess access;
        const clap_context_menu_target_t& menuTarget;
        int itemCounter = 0;
        std::vector<Level> menus; // the root first, the submenu being built last
    };

private:
    clap_context_menu_target_t target;
    LiveHostAccess access;
    juce::Component::SafePointer<juce::Component> editorComponent;
    mutable MenuBuilder builder;
};
