// Texts name the keys of the platform the program runs on: Command is Ctrl here, Option is Alt.
#include "ComponentSearch.h"
#include "MatrixTestSupport.h"
#include "ScopedEnvironment.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ValueControlMenu.h"
#include "ui/CoachOverlay.h"
#include "ui/Editor.h"
#include "ui/LearningCatalogue.h"
#include "ui/matrix/ModulationIndicators.h"
#include "ui/PresetActions.h"

#include <gtest/gtest.h>

namespace
{
// The words of another platform's keys, as texts spell them.
juce::String macKeyWordIn (const juce::String& text)
{
    // The search respects case and returns the first listed word found, so "Command+S" gives
    // "Command+". "Command" and "Option" count only with a joining sign or "key" after them, which
    // lets ordinary words such as "Optional" pass.
    static const juce::StringArray words { "Cmd", "CMD", "Command-", "Command+", "Command key", "Option-", "Option+", "Opt-",
                                           juce::String (juce::CharPointer_UTF8 ("\xe2\x8c\x98")),   // the command sign
                                           juce::String (juce::CharPointer_UTF8 ("\xe2\x8c\xa5")) }; // the option sign
    for (const auto& word : words)
        if (text.contains (word))
            return word;
    return {};
}

void addMenuTexts (const juce::PopupMenu& menu, juce::StringArray& texts)
{
    // The second argument makes the iterator enter submenus, so nested items are read too.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        texts.add (it.getItem().text);
}

// What the user can read of a component: its texts for screen readers, its tooltip, its text.
void addComponentTexts (juce::Component& root, juce::StringArray& texts)
{
    // Starts with the root itself, so that its own texts are read along with those of its
    // children.
    std::vector<juce::Component*> all { &root };
    quarlow::test::findAll (root, all);
    for (auto* c : all)
    {
        texts.add (c->getTitle());
        texts.add (c->getDescription());
        texts.add (c->getHelpText());
        // These checks are not exclusive: a juce::Button is also a TooltipClient and adds both its
        // tooltip and its caption.
        if (auto* tip = dynamic_cast<juce::TooltipClient*> (c))
            texts.add (tip->getTooltip());
        if (auto* button = dynamic_cast<juce::Button*> (c))
            texts.add (button->getButtonText());
        if (auto* label = dynamic_cast<juce::Label*> (c))
            texts.add (label->getText());
        if (auto* menu = dynamic_cast<tessik::widgets::ValueControlMenu*> (c))
            addMenuTexts (menu->buildContextMenu(), texts);
    }
}

TEST (ShortcutWords, NoTextNamesAnotherPlatformsKeys)
{
    // Comes first so that it is in place before the processor and the editor are made, and goes
    // only after them.
    quarlow::test::ScopedSettingsFolder folder;
    quarlow::test::ClearedMatrix m;
    ASSERT_TRUE (quarlow::ui::matrix::assignRoute (m.processor, quarlow::test::lfoSource, m.cutoff)); // a knob to describe
    quarlow::ui::Editor editor (m.processor);
    // Needs the route and the editor's registry, so it follows both.
    quarlow::ui::matrix::refreshModulationIndicators (m.processor, editor.getControlRegistry());

    juce::StringArray texts;
    for (const auto overlay : { quarlow::ui::Editor::overlayBrowser, quarlow::ui::Editor::overlaySettings, quarlow::ui::Editor::overlayHelp })
    {
        // The whole editor is read again for each overlay, so texts outside the overlays are
        // collected more than once.
        editor.showOverlay (overlay);
        addComponentTexts (editor, texts);
    }
    auto& actions = editor.getPresetActions();
    // The menus are built without being opened, which is enough to read their items.
    for (const auto& menu : { actions.buildGlobalMenu (false), actions.buildCompareMenu(), actions.buildManageMenu() })
        addMenuTexts (menu, texts);
    editor.showOverlay (quarlow::ui::Editor::overlayNone);
    editor.startGuidedTutorial (quarlow::learning::guidedTutorialId);
    texts.add (editor.getCoach().getStepText());

    // Read directly, so the check does not depend on which page or tutorial step the editor
    // happens to show.
    const quarlow::learning::Catalogue catalogue;
    ASSERT_FALSE (catalogue.pages.empty());
    for (const auto& page : catalogue.pages)
    {
        texts.addArray ({ page.title, page.summary });
        texts.addArray (page.tryThis);
    }
    for (const auto& topic : catalogue.topics)
        texts.addArray ({ topic.title, topic.body });
    for (const auto& tutorial : catalogue.tutorials)
    {
        texts.addArray ({ tutorial.title, tutorial.summary });
        texts.addArray (tutorial.steps);
    }

    texts.removeEmptyStrings();
    // The loop below would pass on an empty list, so this makes sure that the collecting worked.
    // Empty strings are gone by now, but repeats still count.
    ASSERT_GT (texts.size(), 500);
    for (const auto& text : texts)
        EXPECT_TRUE (macKeyWordIn (text).isEmpty()) << text;

    // The one text that names a modifier names this platform's.
    bool describedCutoff = false;
    // The flag is needed because a loop that meets no cutoff knob would check nothing and still
    // pass.
    for (auto* knob : quarlow::test::findAll<tessik::widgets::Knob> (editor))
        if (knob->getParameterId() == "filterCutoff")
        {
            EXPECT_TRUE (knob->getTooltip().contains ("Ctrl-drag to adjust")) << knob->getTooltip();
            describedCutoff = true;
        }
    EXPECT_TRUE (describedCutoff);
}
} // namespace
