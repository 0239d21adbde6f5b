/*
 * Wraps a combo box that builds its own popup menu and can be tied to a parameter. Items go in
 * first and the binding is attached last; from then on a pick in the popup sets the selected id,
 * and the box's change notification carries it to the parameter. Style setters write component
 * properties on the inner box, and getIdealWidth measures the items under the style in force.
 */
#include "ChoiceDropdown.h"
#include "ChoiceDropdownStyle.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace tessik::widgets
{
ChoiceDropdown::ContainedComboBox::ContainedComboBox (ChoiceDropdown& o) : owner (&o) {}

juce::PopupMenu ChoiceDropdown::ContainedComboBox::buildPopupMenu()
{
    // Works on a copy, so the ticks and the placeholder item never reach the box's own item list.
    juce::PopupMenu menu (*getRootMenu());
    if (menu.getNumItems() == 0)
    {
        menu.addItem (1, getTextWhenNoChoicesAvailable(), false);
        return menu;
    }

    const int selected = getSelectedId();
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        auto& item = it.getItem();
        // Separators and headings have id 0, which is also the selected id when nothing is chosen;
        // without this test they would be ticked then.
        if (item.itemID != 0)
            item.isTicked = item.itemID == selected;
    }
    return menu;
}

void ChoiceDropdown::ContainedComboBox::showPopup()
{
    if (! isEnabled())
        return;

    auto menu = buildPopupMenu();
    menu.setLookAndFeel (&getLookAndFeel());

    const int selected = getSelectedId();
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (this)
                             .withItemThatMustBeVisible (selected)
                             .withInitiallySelectedItem (selected)
                             .withMinimumWidth (getWidth())
                             .withMaximumNumColumns (1)
                             .withStandardItemHeight (getHeight())
                             .withParentComponent (getTopLevelComponent());

    // The menu returns at once and answers later, when the box may already be gone, so the
    // callback holds a SafePointer in place of this.
    juce::Component::SafePointer<juce::ComboBox> safe (this);
    menu.showMenuAsync (options, [safe] (int result)
                        {
                            auto* box = safe.getComponent();
                            if (box == nullptr)
                                return;
                            // Needed on dismissal as well as on a pick: the combo box remembers
                            // that its menu is open and would not open it again on a click until
                            // told otherwise.
                            box->hidePopup();
                            // A result of 0 means the menu was closed without a pick; passing it
                            // on would clear the selection.
                            if (result != 0)
                                box->setSelectedId (result, juce::sendNotificationAsync);
                            if (auto* handler = box->getAccessibilityHandler())
                                handler->grabFocus();
                        });
}

ChoiceDropdown::ChoiceDropdown (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, juce::String label,
                                const ItemText& itemText)
    : comboBox (std::make_unique<ContainedComboBox> (*this))
{
    configure (label);
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterId)))
        for (int i = 0; i < choice->choices.size(); ++i)
            comboBox->addItem (itemText ? itemText (choice->choices[i]) : choice->choices[i], i + 1);
    addAndMakeVisible (*comboBox);
    // Comes after the items because the binding's first update turns the value into an index by
    // the item count, and an unfilled box would have nothing to select.
    if (auto* parameter = tree.getParameter (parameterId))
        attachment = std::make_unique<ComboBoxParameterBinding> (*parameter, *comboBox, tree.undoManager);
}

ChoiceDropdown::ChoiceDropdown (juce::String label) : comboBox (std::make_unique<ContainedComboBox> (*this))
{
    configure (label);
    addAndMakeVisible (*comboBox);
}

ChoiceDropdown::~ChoiceDropdown()
{
    // The binding removes itself as a listener of the box when destroyed, so it has to go while
    // the box still exists.
    attachment.reset();
    comboBox.reset();
}

void ChoiceDropdown::configure (const juce::String& label)
{
    comboBox->setWantsKeyboardFocus (true);
    comboBox->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    comboBox->setTitle (label);
    comboBox->setTooltip (label);
    comboBox->setHelpText ("Choose " + label.toLowerCase() + ".");
    comboBox->setJustificationType (juce::Justification::centredLeft);
    // Scrolling over the box must not change the choice.
    comboBox->setScrollWheelEnabled (false);
}

void ChoiceDropdown::addItem (const juce::String& text, int itemId)
{
    comboBox->addItem (text, itemId);
}

void ChoiceDropdown::clear()
{
    comboBox->clear (juce::sendNotificationAsync);
}

int ChoiceDropdown::getSelectedId() const
{
    return comboBox->getSelectedId();
}

void ChoiceDropdown::setSelectedId (int id, juce::NotificationType notification)
{
    comboBox->setSelectedId (id, notification);
}

void ChoiceDropdown::setJustificationType (juce::Justification justification)
{
    comboBox->setJustificationType (justification);
}

void ChoiceDropdown::setCompact (bool compact)
{
    comboBox->getProperties().set (compactChoiceProperty, compact);
    // Both names must carry the same flag: the look-and-feel may read either, while getIdealWidth
    // reads only the first.
    comboBox->getProperties().set (compactChoicePropertyAlt, compact);
    resized();
    repaint();
}

void ChoiceDropdown::setHeaderStyle (int style)
{
    if (style == headerStyle)
        return;
    headerStyle = style;
    comboBox->getProperties().set (headerChoiceProperty, style == cardHeaderStyle);
    // Replaces any justification set earlier, so a caller who wants another one sets it after the
    // style.
    if (style == cardHeaderStyle)
        comboBox->setJustificationType (juce::Justification::centredRight);
    resized();
    repaint();
}

int ChoiceDropdown::getIdealWidth() const
{
    const bool header = headerStyle == cardHeaderStyle;
    const auto textStyle = header ? tessik::type::style::label : tessik::type::style::value;
    const auto font = tessik::type::font (textStyle);
    const bool upper = tessik::type::textStyleSpec (textStyle).upperCase;

    int widest = 0;
    for (int i = 0; i < comboBox->getNumItems(); ++i)
    {
        const auto text = comboBox->getItemText (i);
        // Measures the text in the case its style calls for, since capitals usually run wider.
        widest = juce::jmax (widest, (int) std::ceil (font.getStringWidthFloat (upper ? text.toUpperCase() : text)));
    }

    // Header style wins over compact when both are set. For a widest item of 40 pixels, header and
    // compact both give 68, while the plain field gives 88, its minimum, because 40 + 42 is less.
    if (header)
        return juce::jmax (widest + 28, 52);
    if ((bool) comboBox->getProperties().getWithDefault (compactChoiceProperty, false))
        return juce::jmax (widest + 28, 56);
    return juce::jmax (widest + 42, 88);
}

void ChoiceDropdown::resized()
{
    comboBox->setBounds (getLocalBounds());
}
} // namespace tessik::widgets
