// The host's context menus as the editor sees them: which host offers one, the target it names,
// the framework menu built from the host's items, and the host's own menu at the right place.
#include "HostedSynth.h"

#include <string>
#include <vector>

using namespace quarlow::clap_test;

namespace
{
// Gives null both when the editor has no host context and when the context offers no menu, so a
// test cannot tell the two apart. The editor is used unchecked: call this only after create() has
// succeeded. A null parameter asks for the menu of the whole plug-in. The caller owns the result.
std::unique_ptr<juce::HostProvidedContextMenu> menuFor (HostedSynth& synth, const juce::AudioProcessorParameter* parameter)
{
    auto* context = synth.editor()->getHostContext();
    return context != nullptr ? context->getContextMenuForParameter (parameter) : nullptr;
}

// One line per item, submenus indented under their own line.
void describe (const juce::PopupMenu& menu, std::vector<std::string>& lines, const std::string& indent = "")
{
    // The iterator stays on this level. The recursion below enters the submenus instead, because
    // it has to carry the indent with it.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        std::string line = indent;
        if (item.isSeparator)
            line += "---";
        else if (item.isSectionHeader)
            line += "title " + item.text.toStdString();
        else if (item.subMenu != nullptr)
            line += "menu " + item.text.toStdString();
        else
            line += "item " + std::to_string (item.itemID) + " " + item.text.toStdString();
        if (! item.isSeparator && ! item.isEnabled)
            line += " (disabled)";
        if (item.isTicked)
            line += " (ticked)";
        lines.push_back (line);
        // Two spaces are added per level, so Envelope, inside Sources inside Modulation, comes out
        // with four.
        if (item.subMenu != nullptr)
            describe (*item.subMenu, lines, indent + "  ");
    }
}

std::vector<std::string> describe (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    describe (menu, lines);
    return lines;
}

// Searches the submenus too and returns the first entry with that text, passing over items that
// only open a submenu. The pointer leads into the menu itself, so the caller must keep that menu
// alive while using it.
const juce::PopupMenu::Item* findItem (const juce::PopupMenu& menu, const juce::String& text)
{
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == text && it.getItem().subMenu == nullptr)
            return &it.getItem();
    return nullptr;
}

// What a host puts in its menu, in the order it adds it; kinds the plug-in does not know and an
// unmatched end of submenu among them.
void addHostItems (const clap_context_menu_builder_t& builder)
{
    // The structs below live on this function's stack, so the builder has to be done with each
    // pointer before the function returns.
    const auto add = [&] (clap_context_menu_item_kind_t kind, const void* data) { builder.add_item (&builder, kind, data); };
    // The last number of an entry is the host's action id. The finished menu numbers its entries
    // itself, so Envelope has action 22 but becomes item 5.
    const clap_context_menu_item_title_t title { "Filter Cutoff", true };
    const clap_context_menu_entry_t automation { "Show automation", true, 11 };
    const clap_context_menu_check_entry_t lock { "Lock", true, true, 12 };
    const clap_context_menu_entry_t greyed { "Unavailable", false, 13 };
    const clap_context_menu_submenu_t modulation { "Modulation", true };
    const clap_context_menu_entry_t lfo { "LFO", true, 21 };
    // A disabled submenu is still built: the expected menu shows Sources greyed, with Envelope
    // inside it and not greyed.
    const clap_context_menu_submenu_t sources { "Sources", false };
    const clap_context_menu_check_entry_t envelope { "Envelope", true, false, 22 };
    const clap_context_menu_entry_t reset { "Reset", true, 31 };

    add (CLAP_CONTEXT_MENU_ITEM_END_SUBMENU, nullptr); // nothing open yet
    add (CLAP_CONTEXT_MENU_ITEM_TITLE, &title);
    add (CLAP_CONTEXT_MENU_ITEM_ENTRY, &automation);
    add (CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY, &lock);
    add (CLAP_CONTEXT_MENU_ITEM_ENTRY, &greyed);
    add (CLAP_CONTEXT_MENU_ITEM_SEPARATOR, nullptr);
    add (CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU, &modulation);
    add (CLAP_CONTEXT_MENU_ITEM_ENTRY, &lfo);
    add (CLAP_CONTEXT_MENU_ITEM_BEGIN_SUBMENU, &sources);
    add (CLAP_CONTEXT_MENU_ITEM_CHECK_ENTRY, &envelope);
    add (CLAP_CONTEXT_MENU_ITEM_END_SUBMENU, nullptr);
    add (CLAP_CONTEXT_MENU_ITEM_END_SUBMENU, nullptr);
    // Valid entry data under an unknown kind must leave no item and use up no number: Reset
    // appears once, as item 6, from the proper call further down.
    add (99, &reset);
    // An entry without data is passed over in the same way.
    add (CLAP_CONTEXT_MENU_ITEM_ENTRY, nullptr);
    add (CLAP_CONTEXT_MENU_ITEM_ENTRY, &reset);
    add (CLAP_CONTEXT_MENU_ITEM_END_SUBMENU, nullptr); // one too many
}

bool sameTarget (const clap_context_menu_target_t& a, const clap_context_menu_target_t& b)
{
    return a.kind == b.kind && a.id == b.id;
}
} // namespace

TEST (ClapEditorMenus, OnlyACompleteHostMenuIsOffered)
{
    struct Row
    {
        bool contextMenu, popup;
        bool offered;
        // Log lines expected for a single request, not for the whole row.
        int complaints;
    };
    // A context menu without the popup is refused and reported. With contextMenu off, the popup
    // flag alone brings neither a menu nor a complaint.
    const Row rows[] = { { true, true, true, 0 }, { true, false, false, 1 }, { false, true, false, 0 } };
    for (const auto& row : rows)
    {
        auto options = windowHostOptions();
        options.contextMenu = row.contextMenu;
        options.contextMenuPopup = row.popup;
        HostedSynth synth (options);
        ASSERT_TRUE (synth.create());
        // Drops whatever create() logged, so that the counts below belong to the requests alone.
        synth.host.clearLog();

        EXPECT_EQ (menuFor (synth, synth.parameter ("filterCutoff")) != nullptr, row.offered) << row.contextMenu << row.popup;
        EXPECT_EQ (synth.host.countLogged ("clap_host_context_menu is partially implemented"), row.complaints);
        // Each request reports it again.
        menuFor (synth, nullptr);
        EXPECT_EQ (synth.host.countLogged ("clap_host_context_menu is partially implemented"), 2 * row.complaints);
    }
}

TEST (ClapEditorMenus, TheMenuNamesTheParameterByItsClapId)
{
    HostedSynth synth;
    ASSERT_TRUE (synth.create());
    // Belongs to no processor. It must still be named as a parameter, with id 0, and not turn into
    // the global target.
    juce::AudioParameterFloat stranger (juce::ParameterID ("stranger", 1), "Stranger", 0.0f, 1.0f, 0.5f);
    struct Row
    {
        const juce::AudioProcessorParameter* parameter;
        clap_context_menu_target_t target;
    };
    // The id is written out as a number because hosts store it with their automation: a change to
    // it has to fail here.
    const Row rows[] = {
        { synth.parameter ("filterCutoff"), { CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 1676421509u } },
        { nullptr, { CLAP_CONTEXT_MENU_TARGET_KIND_GLOBAL, 0 } },
        { &stranger, { CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 0 } },
    };
    // A null here would ask for the global menu, and the row would fail on its target instead of
    // on the missing parameter.
    ASSERT_NE (rows[0].parameter, nullptr);
    for (const auto& row : rows)
    {
        synth.host.populateTargets.clear();
        const auto menu = menuFor (synth, row.parameter);
        ASSERT_NE (menu, nullptr);
        // The menu itself is not needed. This call makes the host fill it, which records the
        // target; the count of one also shows that menuFor alone does not ask the host.
        menu->getEquivalentPopupMenu();
        ASSERT_EQ (synth.host.populateTargets.size(), 1u);
        EXPECT_TRUE (sameTarget (synth.host.populateTargets[0], row.target))
            << synth.host.populateTargets[0].kind << " " << synth.host.populateTargets[0].id;
    }
}

TEST (ClapEditorMenus, HostItemsBecomeTheEquivalentMenuOnceEachTime)
{
    HostedSynth synth;
    ASSERT_TRUE (synth.create());
    synth.host.populateMenu = addHostItems;
    const auto menu = menuFor (synth, synth.parameter ("filterCutoff"));
    ASSERT_NE (menu, nullptr);

    // Only entries take a number, counted from 1 across all levels. Titles, separators and
    // submenus take none, so LFO follows Unavailable as item 4.
    const std::vector<std::string> expected {
        "title Filter Cutoff",
        "item 1 Show automation",
        "item 2 Lock (ticked)",
        "item 3 Unavailable (disabled)",
        "---",
        "menu Modulation",
        "  item 4 LFO",
        "  menu Sources (disabled)",
        "    item 5 Envelope",
        "item 6 Reset",
    };
    EXPECT_EQ (describe (menu->getEquivalentPopupMenu()), expected);
    // Asked again, the host fills it afresh: nothing twice.
    const auto again = menu->getEquivalentPopupMenu();
    EXPECT_EQ (describe (again), expected);
    // One filling per request: a menu kept from the first call would leave this at 1.
    EXPECT_EQ (synth.host.populateTargets.size(), 2u);

    // Choosing an entry performs the host's action for the same target.
    for (const auto& [text, action] : { std::pair<const char*, clap_id> { "Lock", 12 }, { "Envelope", 22 } })
    {
        // Envelope lies two submenus down, so this also covers the actions of nested entries.
        const auto* item = findItem (again, text);
        ASSERT_NE (item, nullptr) << text;
        ASSERT_NE (item->action, nullptr) << text;
        item->action();
        ASSERT_FALSE (synth.host.performed.empty());
        // The host must get its own action id, not the menu's item number: Lock is item 2 but
        // action 12.
        EXPECT_EQ (synth.host.performed.back().actionId, action);
        EXPECT_TRUE (sameTarget (synth.host.performed.back().target, { CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 1676421509u }));
    }
    EXPECT_EQ (synth.host.performed.size(), 2u);
}

TEST (ClapEditorMenus, LabelsThatAreNotUtf8ShowNoText)
{
    HostedSynth synth;
    ASSERT_TRUE (synth.create());
    // Each label ends the host's memory with a cut-off sequence: read as it stood, the text
    // would run on past its terminator.
    const std::vector<char> title { 'T', 'i', 't', 'l', 'e', '\xC3', '\0' }, entry { 'C', 'u', 't', '\xE2', '\x82', '\0' };
    // The labels are captured by reference and must outlive the filling of the menu. C3 opens a
    // two-byte sequence and E2 82 a three-byte one, each missing its last byte.
    synth.host.populateMenu = [&] (const clap_context_menu_builder_t& builder) {
        const clap_context_menu_item_title_t titleItem { title.data(), true };
        const clap_context_menu_entry_t entryItem { entry.data(), true, 7 };
        builder.add_item (&builder, CLAP_CONTEXT_MENU_ITEM_TITLE, &titleItem);
        builder.add_item (&builder, CLAP_CONTEXT_MENU_ITEM_ENTRY, &entryItem);
    };
    const auto menu = menuFor (synth, nullptr);
    ASSERT_NE (menu, nullptr);
    // Only the text is dropped. The entry stays in the menu and keeps its number.
    EXPECT_EQ (describe (menu->getEquivalentPopupMenu()), (std::vector<std::string> { "title ", "item 1 " }));
}

TEST (ClapEditorMenus, BuilderTakesEveryKindItIsAsked)
{
    HostedSynth synth;
    ASSERT_TRUE (synth.create());
    std::vector<bool> supported;
    synth.host.populateMenu = [&] (const clap_context_menu_builder_t& builder) {
        // Kinds 0 to 5 are the ones CLAP defines. A yes for 99 promises no item: addHostItems adds
        // that kind and nothing appears.
        for (const clap_context_menu_item_kind_t kind : { 0u, 1u, 2u, 3u, 4u, 5u, 99u })
            supported.push_back (builder.supports (&builder, kind));
    };
    menuFor (synth, nullptr)->getEquivalentPopupMenu();
    // Seven answers for seven kinds also show that the host was asked to fill the menu just once.
    EXPECT_EQ (supported, std::vector<bool> (7, true));
}

TEST (ClapEditorMenus, ChosenActionAfterTheWindowClosedReachesNoHost)
{
    HostedSynth synth;
    ASSERT_TRUE (synth.create());
    synth.host.populateMenu = addHostItems;
    // The host menu object is a temporary that ends with this statement, while the popup lives on.
    // Its actions must therefore work without that object.
    const auto popup = menuFor (synth, synth.parameter ("filterCutoff"))->getEquivalentPopupMenu();
    const auto* item = findItem (popup, "Show automation");
    ASSERT_NE (item, nullptr);

    synth.gui->destroy (synth.plugin->plugin);
    // The entry outlives the window it was made for. Calling it must do nothing, where a live
    // window would pass action 11 to the host.
    item->action();
    EXPECT_TRUE (synth.host.performed.empty());
}

TEST (ClapEditorMenus, HostMenuPopsUpInThePluginWindowsPixels)
{
    HostedSynth synth;
    ASSERT_TRUE (synth.create());
    struct Row
    {
        double scale;
        juce::Point<int> position;
        std::int32_t x, y;
    };
    // The position is multiplied by the host's scale: at 1.5, (100, 8) becomes (150, 12). Going
    // from 2.0 to 1.0 shows that a new scale replaces the old one and does not multiply it.
    const Row rows[] = { { 2.0, { 10, 20 }, 20, 40 }, { 1.0, { 10, 20 }, 10, 20 }, { 1.5, { 100, 8 }, 150, 12 } };
    for (const auto& row : rows)
    {
        ASSERT_TRUE (synth.gui->set_scale (synth.plugin->plugin, row.scale));
        synth.host.popups.clear();
        menuFor (synth, synth.parameter ("filterCutoff"))->showNativeMenu (row.position);
        ASSERT_EQ (synth.host.popups.size(), 1u) << row.scale;
        const auto& popup = synth.host.popups[0];
        EXPECT_TRUE (sameTarget (popup.target, { CLAP_CONTEXT_MENU_TARGET_KIND_PARAM, 1676421509u }));
        EXPECT_EQ (popup.screen, 0);
        EXPECT_EQ (popup.x, row.x) << row.scale;
        EXPECT_EQ (popup.y, row.y) << row.scale;
    }

    // A host that cannot pop up at the moment still offers its menu, unlike one without the popup
    // function, but showNativeMenu must then send it no request.
    synth.host.canPopup = false;
    synth.host.popups.clear();
    menuFor (synth, nullptr)->showNativeMenu ({ 10, 20 });
    EXPECT_TRUE (synth.host.popups.empty());
}
