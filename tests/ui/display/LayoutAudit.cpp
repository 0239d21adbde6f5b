/*
 * Walks a component tree recursively and collects layout faults as text a failing test can print.
 * The recursion checks the children of one component at a time: control size, reach and overlap
 * first, then the fit of label text and of value fields, and then it descends into the child.
 * Faults gather in a single vector in the order of the walk, parents before their children. The
 * same test of what counts as interactive serves both the audit and the control count, so the two
 * agree on what a control is.
 */
#include "LayoutAudit.h"

#include "ui/LookAndFeel.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/ScrubField.h"

#include <cxxabi.h>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace quarlow::test
{
namespace
{
juce::String className (const juce::Component& component)
{
    // The demangled name comes from malloc, so the pointer releases it with free. If demangling
    // fails, the raw type name is used. A name without "::" is kept whole.
    int status = 0;
    std::unique_ptr<char, decltype (&std::free)> name (abi::__cxa_demangle (typeid (component).name(), nullptr, nullptr, &status),
                                                       &std::free);
    juce::String text = status == 0 && name != nullptr ? juce::String (name.get()) : juce::String (typeid (component).name());
    return text.fromLastOccurrenceOf ("::", false, false);
}

// One path element: the class name, then in quotes the first of component name, button text or
// label text that isn't empty.
juce::String step (const juce::Component& component)
{
    auto text = className (component);
    if (component.getName().isNotEmpty())
        text << " \"" << component.getName() << "\"";
    else if (auto* button = dynamic_cast<const juce::Button*> (&component); button != nullptr && button->getButtonText().isNotEmpty())
        text << " \"" << button->getButtonText() << "\"";
    else if (auto* label = dynamic_cast<const juce::Label*> (&component); label != nullptr && label->getText().isNotEmpty())
        text << " \"" << label->getText() << "\"";
    return text;
}


// Fills problem only when it returns false. A label being edited or holding only blanks passes
// unmeasured.
bool textFits (juce::Label& label, juce::String& problem)
{
    if (label.isBeingEdited() || label.getText().trim().isEmpty()
        || static_cast<bool> (label.getProperties()[truncatesWithEllipsis]))
        return true;

    // The text as it is drawn: the editor's look and feel draws labels in capitals.
    auto& lookAndFeel = label.getLookAndFeel();
    const auto text = dynamic_cast<ui::LookAndFeel*> (&lookAndFeel) != nullptr ? label.getText().toUpperCase() : label.getText();
    const auto font = lookAndFeel.getLabelFont (label);
    const auto area = label.getBorderSize().subtractedFrom (label.getLocalBounds());
    // Whole lines that fit the height, at least one. An area 100 px wide and 30 px high with a 14
    // px font gives 2 lines, so up to 200.5 px of text passes. This compares total width only and
    // doesn't take account of where words would break.
    const int lines = juce::jmax (1, (int) std::floor ((float) area.getHeight() / font.getHeight()));
    const float needed = font.getStringWidthFloat (text);

    if (needed > (float) area.getWidth() * (float) lines + 0.5f)
    {
        problem = "text needs " + juce::String (needed, 1) + " px but has " + juce::String (area.getWidth()) + " px";
        return false;
    }
    if (font.getAscent() > (float) label.getHeight() + 0.5f)
    {
        problem = "text is " + juce::String (font.getAscent(), 1) + " px tall but the label only " + juce::String (label.getHeight()) + " px";
        return false;
    }
    return true;
}

// A value field's number, placed where its last paint put it, stays inside the field and clear
// of its label; one that is cut with an ellipsis would start before the room after the label.
bool valueFits (tessik::widgets::ScrubField& field, juce::String& problem)
{
    if (field.isEditing() || field.getKind() > 2)
        return true;
    // The value's position is known only after a paint, so the field is painted into a throwaway
    // image first. An image needs at least 1 px each way, even for a field with no size.
    juce::Image image (juce::Image::ARGB, juce::jmax (1, field.getWidth()), juce::jmax (1, field.getHeight()), true);
    {
        juce::Graphics g (image);
        field.paintEntireComponent (g, true);
    }
    const auto text = field.getValueTextBounds();
    int left = 0;
    // A label 20.3 px wide gives 8 + 21 + 13 = 42, the leftmost x allowed for the value. Without a
    // label, or for kind 0, the limit stays 0.
    if (field.getKind() > 0 && field.getLabel().isNotEmpty())
        // The field's padding, its label, and the room it keeps after the label for source dots.
        left = 8 + (int) std::ceil (tessik::type::font (13).getStringWidthFloat (field.getLabel().toUpperCase())) + 13;
    if (text.getX() >= left && text.getRight() <= field.getWidth())
        return true;
    problem = "value text " + text.toString() + " does not fit between x " + juce::String (left) + " and the field's end";
    return false;
}

// Checks the children of component, never component itself, so the root's own size and text go
// unchecked. The root is passed down unchanged because paths are built relative to it.
void audit (juce::Component& root, juce::Component& component, const LayoutAuditOptions& options, std::vector<LayoutFault>& faults)
{
    const auto parentArea = component.getLocalBounds();
    std::vector<juce::Component*> interactive;

    for (auto* child : component.getChildren())
    {
        // Skipping a hidden child also skips everything below it.
        if (! child->isVisible())
            continue;

        if (isInteractiveControl (*child))
        {
            if (options.minimumControlSize > 0
                && (child->getWidth() < options.minimumControlSize || child->getHeight() < options.minimumControlSize))
                faults.push_back ({ pathOf (*child, root), "control smaller than " + juce::String (options.minimumControlSize) + " px" });
            if (! parentArea.contains (child->getBoundsInParent()))
                faults.push_back ({ pathOf (*child, root), "control reaches outside its parent " + parentArea.toString() });
            // The list holds only earlier siblings, so each overlapping pair is reported once, at
            // the later one. Controls that merely share an edge don't intersect.
            for (auto* other : interactive)
                if (other->getBoundsInParent().intersects (child->getBoundsInParent()))
                    faults.push_back ({ pathOf (*child, root), "overlaps " + step (*other) + " " + other->getBounds().toString() });
            interactive.push_back (child);
        }

        if (auto* label = dynamic_cast<juce::Label*> (child))
        {
            juce::String problem;
            if (! textFits (*label, problem))
                faults.push_back ({ pathOf (*child, root), problem });
        }

        if (auto* field = dynamic_cast<tessik::widgets::ScrubField*> (child))
        {
            juce::String problem;
            if (! valueFits (*field, problem))
                faults.push_back ({ pathOf (*child, root), problem });
        }

        // Interactive controls are descended into as well, so labels nested inside them are
        // checked too.
        audit (root, *child, options, faults);
    }
}
} // namespace

// Climbs from the component to the root, inserting each step at the front so the path reads from
// the outside in. The root is left out, and the bounds at the end are relative to the component's
// parent.
juce::String pathOf (const juce::Component& component, const juce::Component& root)
{
    juce::StringArray steps;
    for (auto* c = &component; c != nullptr && c != &root; c = c->getParentComponent())
        steps.insert (0, step (*c));
    return steps.joinIntoString (" > ") + " " + component.getBounds().toString();
}

bool isInteractiveControl (const juce::Component& component)
{
    if (dynamic_cast<const juce::Button*> (&component) != nullptr || dynamic_cast<const juce::Slider*> (&component) != nullptr
        || dynamic_cast<const juce::ComboBox*> (&component) != nullptr || dynamic_cast<const juce::TextEditor*> (&component) != nullptr)
        return true;
    // A label is judged by its editability alone and never reaches the keyboard focus test below.
    if (auto* label = dynamic_cast<const juce::Label*> (&component))
        return label->isEditable();
    return component.getWantsKeyboardFocus();
}

std::vector<LayoutFault> auditLayout (juce::Component& root, const LayoutAuditOptions& options)
{
    std::vector<LayoutFault> faults;
    audit (root, root, options, faults);
    return faults;
}

int countVisibleControls (juce::Component& root)
{
    int count = 0;
    for (auto* child : root.getChildren())
        if (child->isVisible())
            count += (isInteractiveControl (*child) ? 1 : 0) + countVisibleControls (*child);
    return count;
}

// With 45 faults and a maximum of 40, it lists 40 lines and then "... and 5 more". No faults give
// an empty string.
juce::String describe (const std::vector<LayoutFault>& faults, size_t maximum)
{
    juce::String text;
    for (size_t i = 0; i < faults.size() && i < maximum; ++i)
        text << "  " << faults[i].path << ": " << faults[i].problem << "\n";
    if (faults.size() > maximum)
        text << "  ... and " << juce::String ((int) (faults.size() - maximum)) << " more\n";
    return text;
}
} // namespace quarlow::test
