/*
 * Offers the host's context menu in two ways: its items are replayed into a framework popup menu,
 * or the host is asked to pop up its own. For the first, the host calls back into
 * MenuBuilder::addItem, which keeps a stack of menus whose last element receives the next item.
 * Both ways, and an item chosen later, lock the weak host pointer before calling the host, and do
 * nothing once it has expired.
 */
#include "EditorContextMenu.h"

#include "HostText.h"

namespace
{
// A host's label as text; none when it is not valid UTF-8 (the framework would read a cut-off
// sequence on past the label's end).
juce::String labelText (const char* label) { return hostTextToString (label, 4096).value_or (juce::String()); }
} // namespace

// The builder keeps a reference to the member target, not to the parameter menuTarget. This relies
// on target being declared before builder in the class, so that it is already set when the builder
// is made.
EditorContextMenu::EditorContextMenu (clap_context_menu_target_t menuTarget, LiveHostAccess hostAccess, juce::Component* editor)
    : target (menuTarget), access (hostAccess), editorComponent (editor), builder (hostAccess, target)
{
}

EditorContextMenu::~EditorContextMenu() = default;

juce::PopupMenu EditorContextMenu::getEquivalentPopupMenu() const
{
    // A second call must not repeat the host's items below the first call's.
    builder.clear();
    if (const auto live = access.lock())
    {
        const auto& host = **live;
        host.requireMainThreadForHostCall ("context_menu.populate");
        host.contextMenu->populate (host.host(), &target, builder.builder());
    }
    // With the host gone this is the empty root that clear left, so the caller gets a menu without
    // items.
    return builder.rootMenu();
}

void EditorContextMenu::showNativeMenu (juce::Point<int> position) const
{
    const auto live = access.lock();
    if (live == nullptr)
        return;
    const auto& host = **live;
    host.requireMainThreadForHostCall ("context_menu.can_popup");
    if (! host.contextMenu->can_popup (host.host()))
        return;

    // The host places an embedded window's menu relative to that window, in its pixels: the
    // editor's point as seen by the plug-in window, host scale included.
    if (editorComponent != nullptr)
        position = editorComponent->getTopLevelComponent()->getLocalPoint (editorComponent.getComponent(), position);
    host.requireMainThreadForHostCall ("context_menu.popup");
    host.contextMenu->popup (host.host(), &target, 0, position.x, position.y);
}

//==============================================================================
EditorContextMenu::MenuBuilder::MenuBuilder (LiveHostAccess hostAccess, const clap_context_menu_target_t& target)
    : access (std::move (hostAccess)), menuTarget (target)
{
    // Puts the root menu in place: rootMenu and addItem read front and back without checking for
    // an empty stack.
    clear();
}

void EditorContextMenu::MenuBuilder::clear()
{
    itemCounter = 0;
    menus.clear();
    menus.emplace_back();
}

bool EditorContextMenu::MenuBuilder::addItem (clap_context_menu_item_kind_t kind, const void* data)
{
    switch (kind)
    {
        case CLAP_CONTEXT_MENU_ITEM_ENTRY:
            if (const auto* entry = static_cast<const clap_context_menu_entry_t*> (data))
                addEntry (entry->label, entry->is_enabled, false, entry->action_id);
            break;
        case CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY:
            if (const auto* entry = static_cast<const clap_context_menu_check_entry_t*> (data))
                addEntry (entry->label, entry->is_enabled, entry->is_checked, entry->action_id);
            break;
        case CLAP_CONTEXT_MENU_ITEM_SEPARATOR:
            // The last level is the innermost open submenu, or the root when none is open.
            menus.back().menu.addSeparator();
            break;
        case CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU:
            if (const auto* submenu = static_cast<const clap_context_menu_submenu_t*> (data))
                menus.push_back ({ juce::PopupMenu(), labelText (submenu->label), submenu->is_enabled });
            break;
        case CLAP_CONTEXT_MENU_ITEM_END_SUBMENU:
            // An end without a matching begin is ignored, so the root stays on the stack. Begin,
            // begin, end, end takes the size through 2, 3, 2 and 1; a further end leaves it at 1.
            if (menus.size() > 1)
            {
                // Moved out before the pop destroys the level; after the pop, back() is the parent
                // that takes the finished submenu.
                auto finished = std::move (menus.back());
                menus.pop_back();
                menus.back().menu.addSubMenu (finished.label, finished.menu, finished.enabled);
            }
            break;
        case CLAP_CONTEXT_MENU_ITEM_TITLE:
            if (const auto* title = static_cast<const clap_context_menu_item_title_t*> (data))
                menus.back().menu.addSectionHeader (labelText (title->title));
            break;
        default:
            break;
    }
    // Unknown kinds and items without data are skipped but still reported as taken.
    return true;
}

void EditorContextMenu::MenuBuilder::addEntry (const char* label, bool enabled, bool ticked, clap_id actionId)
{
    juce::PopupMenu::Item item (labelText (label));
    // Counted before use, so the ids start at 1: the framework's popup menu returns 0 when nothing
    // was chosen.
    item.itemID = ++itemCounter;
    item.isEnabled = enabled;
    item.isTicked = ticked;
    // The action holds its own copy of the target and a weak host pointer, because the menu is
    // returned by value and may be used after this builder is gone.
    item.action = [hostAccess = access, target = menuTarget, actionId] {
        if (const auto live = hostAccess.lock())
        {
            const auto& host = **live;
            host.requireMainThreadForHostCall ("context_menu.perform");
            host.contextMenu->perform (host.host(), &target, actionId);
        }
    };
    menus.back().menu.addItem (std::move (item));
}
