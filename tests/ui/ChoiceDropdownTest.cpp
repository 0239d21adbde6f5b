/*
 * Checks a dropdown tied to a choice parameter, and the popup menu filled from such a parameter. A
 * change on either side of the dropdown may reach the other through the message loop, so the
 * binding test pumps messages until both agree. Item ids are the choice index plus 1, because 0
 * stands for no selection. The menu tests walk the items with an iterator and call their actions
 * directly, so no menu is opened.
 */
#include "UiTestSupport.h"
#include "tessik/apvts/ChoiceMenu.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "ui/LookAndFeel.h"

#include <cmath>

namespace
{
using namespace tessik::widgets;
using quarlow::test::pumpMessagesUntil;

// Width of the widest text, each rounded up to whole pixels; 0 for an empty list. Style 2, which
// the width test uses for the header look, is measured in capitals.
int widest (const juce::StringArray& texts, int style)
{
    int w = 0;
    for (const auto& t : texts)
        w = juce::jmax (w, (int) std::ceil (tessik::type::font (style).getStringWidthFloat (style == 2 ? t.toUpperCase() : t)));
    return w;
}

TEST (ChoiceDropdown, BindsToItsChoiceParameterBothWays)
{
    quarlow::test::TreeHolder holder;
    ChoiceDropdown dropdown (holder.tree, "shape", "Shape");
    auto& box = dropdown.getComboBox();
    EXPECT_EQ (box.getNumItems(), 4);
    EXPECT_EQ (box.getItemText (0), "Soft");
    // The parameter starts on "Fold", index 2, hence id 3.
    EXPECT_EQ (dropdown.getSelectedId(), 3);
    EXPECT_EQ (box.getTitle(), "Shape");
    EXPECT_EQ (box.getHelpText(), "Choose shape.");

    // convertTo0to1 turns choice index 1 into the normalised value the host interface takes; the
    // dropdown must then land on id 2.
    holder.param ("shape").setValueNotifyingHost (holder.param ("shape").convertTo0to1 (1.0f));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dropdown.getSelectedId() == 2; }));

    // The synchronous notification matters: a selection made without one would not tell the
    // listeners that carry it to the parameter. Id 4 is choice index 3.
    dropdown.setSelectedId (4, juce::sendNotificationSync);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return dynamic_cast<juce::AudioParameterChoice&> (holder.param ("shape")).getIndex() == 3; }));

    dropdown.setSize (120, 30);
    EXPECT_EQ (box.getBounds(), juce::Rectangle<int> (0, 0, 120, 30));
}

// Items named apart from their choices show those names from the start: in the box for the
// choice the parameter holds, and in the list; the parameter keeps its own texts.
TEST (ChoiceDropdown, ItemsNamedApartFromTheirChoicesShowTheNamesFromTheStart)
{
    quarlow::test::TreeHolder holder;
    // The renamed choice is the one the parameter already holds, so the box would still read
    // "Fold" if the names came after the first selection.
    ChoiceDropdown dropdown (holder.tree, "shape", "Shape", [] (const juce::String& choice) { return choice == "Fold" ? juce::String ("Folded") : choice; });
    auto& box = dropdown.getComboBox();
    ASSERT_EQ (dropdown.getSelectedId(), 3);
    EXPECT_EQ (box.getItemText (2), "Folded");
    EXPECT_EQ (box.getText(), "Folded");
    EXPECT_EQ (box.getItemText (0), "Soft");
    EXPECT_EQ (holder.param ("shape").getCurrentValueAsText(), "Fold");
}

TEST (ChoiceDropdown, AnIdThatNamesNoChoiceParameterGivesAnEmptyDropdown)
{
    quarlow::test::TreeHolder holder;
    // "a" exists but is no choice parameter, and "missing" does not exist; both have to end in the
    // same empty dropdown.
    for (const char* id : { "a", "missing" })
    {
        ChoiceDropdown dropdown (holder.tree, id, "Odd");
        EXPECT_EQ (dropdown.getComboBox().getNumItems(), 0) << id;
        // Moves a real parameter and lets the messages run, which would show up as a selection if
        // the dropdown had bound itself to "a".
        holder.param ("a").setValueNotifyingHost (0.7f);
        quarlow::test::catchUp();
        EXPECT_EQ (dropdown.getSelectedId(), 0) << id;
    }
}

TEST (ChoiceDropdown, IdealWidthsAndStyles)
{
    ChoiceDropdown dropdown ("Sub shape");
    // With no items the ideal width is a bare minimum: 88 normally, 56 when compact, 52 in header
    // style.
    EXPECT_EQ (dropdown.getIdealWidth(), 88);
    dropdown.setCompact (true);
    EXPECT_EQ (dropdown.getIdealWidth(), 56);
    // A property that was never set is a void var and reads as false, so this also proves it was
    // written.
    EXPECT_TRUE ((bool) dropdown.getComboBox().getProperties()[quarlow::ui::compactChoicePropertyAlt]);
    dropdown.setHeaderStyle (1);
    EXPECT_EQ (dropdown.getIdealWidth(), 52);

    const juce::StringArray items { "Square", "A much longer choice name" };
    dropdown.addItem (items[0], 1);
    dropdown.addItem (items[1], 2);
    // The width is the widest text plus padding, but not less than the minimum. Compact is still
    // on here, yet header style decides: capitals in style 2, 28 of padding, a minimum of 52.
    EXPECT_EQ (dropdown.getIdealWidth(), juce::jmax (widest (items, 2) + 28, 52));
    dropdown.setHeaderStyle (0);
    // Leaving header style brings back the compact measure, which shows that the compact flag was
    // kept meanwhile.
    EXPECT_EQ (dropdown.getIdealWidth(), juce::jmax (widest (items, 6) + 28, 56));
    dropdown.setCompact (false);
    EXPECT_EQ (dropdown.getIdealWidth(), juce::jmax (widest (items, 6) + 42, 88));

    // Header style 1 then 0: the text stays right-aligned and the header property is cleared.
    dropdown.setHeaderStyle (1);
    dropdown.setHeaderStyle (0);
    EXPECT_EQ (dropdown.getComboBox().getJustificationType(), juce::Justification (juce::Justification::centredRight));
    EXPECT_FALSE ((bool) dropdown.getComboBox().getProperties()[quarlow::ui::headerChoiceProperty]);
}

TEST (ChoiceDropdown, PopupMenuTicksTheSelectionOrShowsTheNoChoicesItem)
{
    ChoiceDropdown empty ("Nothing");
    auto menu = empty.getComboBox().buildPopupMenu();
    ASSERT_EQ (menu.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    // The placeholder has to be disabled, or the user could pick an item that stands for no
    // choice.
    EXPECT_FALSE (it.getItem().isEnabled);
    EXPECT_EQ (it.getItem().text, empty.getComboBox().getTextWhenNoChoicesAvailable());

    quarlow::test::TreeHolder holder;
    ChoiceDropdown dropdown (holder.tree, "mode", "Mode");
    // Sends no notification, so the tick has to come from the box's own selection.
    dropdown.setSelectedId (2, juce::dontSendNotification);
    auto full = dropdown.getComboBox().buildPopupMenu();
    juce::StringArray ticked;
    // Gathers all ticked items instead of stopping at the first, so a stray second tick fails the
    // test too.
    for (juce::PopupMenu::MenuItemIterator items (full); items.next();)
        if (items.getItem().isTicked)
            ticked.add (items.getItem().text);
    EXPECT_EQ (ticked, juce::StringArray ({ "Square" }));

}

TEST (ChoiceMenu, ItemsSetTheParameterInsideAGesture)
{
    quarlow::test::TreeHolder holder;
    auto& parameter = dynamic_cast<juce::AudioParameterChoice&> (holder.param ("shape"));

    juce::PopupMenu menu;
    // An empty label list means the parameter's own choice texts are used.
    tessik::apvts::populateChoiceMenu (menu, holder.tree, "shape", {});
    juce::StringArray texts;
    std::vector<std::function<void()>> actions;
    std::vector<int> ids;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        // The star marks the ticked item, which lets one list comparison check texts, order and
        // tick together.
        texts.add (it.getItem().text + (it.getItem().isTicked ? "*" : ""));
        actions.push_back (it.getItem().action);
        ids.push_back (it.getItem().itemID);
    }
    EXPECT_EQ (texts, juce::StringArray ({ "Soft", "Hard", "Fold*", "Clip" }));
    // The framework triggers no item whose id is 0: each carries its index + 1.
    EXPECT_EQ (ids, std::vector<int> ({ 1, 2, 3, 4 }));

    // The last of four choices has index 3, which normalises to 3 / 3 = 1.
    actions[3]();
    EXPECT_EQ (parameter.getIndex(), 3);
    EXPECT_FLOAT_EQ (holder.param ("shape").getValue(), 1.0f);
    actions[0]();
    EXPECT_EQ (parameter.getIndex(), 0);

    juce::PopupMenu labelled;
    tessik::apvts::populateChoiceMenu (labelled, holder.tree, "shape", { "S", "H", "F", "C" });
    EXPECT_EQ (labelled.getNumItems(), 4);

    juce::PopupMenu wrongLength, notAChoice, missing;
    // Two labels cannot name four choices, so the menu stays empty instead of being half labelled.
    // The same goes for a parameter of another kind and for an unknown id. Counts cannot be
    // negative, so a sum of 0 means that all three menus are empty.
    tessik::apvts::populateChoiceMenu (wrongLength, holder.tree, "shape", { "one", "two" });
    tessik::apvts::populateChoiceMenu (notAChoice, holder.tree, "a", {});
    tessik::apvts::populateChoiceMenu (missing, holder.tree, "nope", {});
    EXPECT_EQ (wrongLength.getNumItems() + notAChoice.getNumItems() + missing.getNumItems(), 0);
}

TEST (ChoiceMenu, ASingleChoiceParameterIsNeverWritten)
{
    juce::AudioProcessorValueTreeState::ParameterLayout layout;
    layout.add (std::make_unique<juce::AudioParameterChoice> (juce::ParameterID { "solo", 1 }, "Solo", juce::StringArray { "Only" }, 0));
    juce::AudioProcessorGraph graph; // any processor can own a tree
    juce::AudioProcessorValueTreeState tree (graph, nullptr, "P", std::move (layout));

    juce::PopupMenu menu;
    tessik::apvts::populateChoiceMenu (menu, tree, "solo", {});
    ASSERT_EQ (menu.getNumItems(), 1);
    juce::PopupMenu::MenuItemIterator it (menu);
    ASSERT_TRUE (it.next());
    int gestures = 0;
    // Counts value changes and gesture starts or ends alike, so even a gesture with no change
    // inside it would fail the test.
    struct Counter : juce::AudioProcessorParameter::Listener
    {
        int& count;
        explicit Counter (int& c) : count (c) {}
        void parameterValueChanged (int, float) override { ++count; }
        void parameterGestureChanged (int, bool) override { ++count; }
    } counter (gestures);
    tree.getParameter ("solo")->addListener (&counter);
    // Parameter listeners are called on the spot, so the count is final once the action returns,
    // with no messages to pump.
    it.getItem().action();
    // The counter is destroyed before the tree, so it must not stay registered.
    tree.getParameter ("solo")->removeListener (&counter);
    EXPECT_EQ (gestures, 0);
}
} // namespace
