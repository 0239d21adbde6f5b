// The layout rules on small trees, one fault each, so that a clean editor means the rules looked.
#include "ui/display/LayoutAudit.h"
#include "tessik/widgets/ScrubField.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using quarlow::test::auditLayout;

// A 200 by 100 root whose children break none of the rules. The buttons sit 10 pixels apart and
// the panel ends at x 100, where the label starts, so a case only has to change one thing to cause
// its fault.
struct Fixture
{
    juce::Component root;
    juce::TextButton a { "a" }, b { "b" };
    juce::Component plain, inner;
    juce::Label label { {}, "Cutoff" };

    Fixture()
    {
        root.setSize (200, 100);
        // The inner component is left out here and has no parent until the panel case adds it, so
        // it plays no part in the other cases.
        for (auto* c : std::initializer_list<juce::Component*> { &a, &b, &plain, &label })
            root.addAndMakeVisible (c);
        a.setBounds (0, 0, 40, 20);
        b.setBounds (50, 0, 40, 20);
        plain.setBounds (0, 40, 100, 50);
        label.setFont (juce::Font (12.0f));
        label.setBounds (100, 40, 90, 20);
    }
};

TEST (LayoutAudit, EachRuleReportsItsFaultAndOnlyIt)
{
    struct Case
    {
        const char* name;
        std::function<void (Fixture&)> change;
        // Matched as a substring, so the rest of the problem's wording is free to change.
        const char* expected; // part of the one problem reported, or empty for none
    };
    // The positions are chosen around the edges: a 40 wide button at x 170 ends at 210, past the
    // root's 200, while one at x 40 starts exactly where its neighbour ends. An overlapping pair
    // counts as one fault, not one for each button.
    const Case cases[] = {
        { "clean tree", [] (Fixture&) {}, "" },
        { "squeezed button", [] (Fixture& f) { f.a.setSize (40, 2); }, "smaller than 8" },
        { "zero-width button", [] (Fixture& f) { f.b.setSize (0, 20); }, "smaller than 8" },
        { "hidden squeezed button is not seen", [] (Fixture& f) { f.a.setSize (40, 2); f.a.setVisible (false); }, "" },
        { "button past the right edge", [] (Fixture& f) { f.b.setTopLeftPosition (170, 0); }, "outside its parent" },
        { "overlapping buttons", [] (Fixture& f) { f.b.setTopLeftPosition (30, 10); }, "overlaps" },
        { "touching buttons do not overlap", [] (Fixture& f) { f.b.setTopLeftPosition (40, 0); }, "" },
        { "a plain panel overlapping a button is no fault", [] (Fixture& f) { f.plain.setBounds (0, 0, 100, 90); }, "" },
        { "focusable component inside a panel", [] (Fixture& f) {
              f.plain.addAndMakeVisible (f.inner);
              f.inner.setWantsKeyboardFocus (true);
              // Spans 90 to 110 in a panel 100 wide, yet stays well within the root, so the fault
              // is measured against the direct parent. It also covers the label's first 10 pixels,
              // which must not be reported as a second fault.
              f.inner.setBounds (90, 0, 20, 20);
          }, "outside its parent" },
        { "label text too wide", [] (Fixture& f) { f.label.setText ("Cutoff frequency of the filter", juce::dontSendNotification); }, "text needs" },
        { "label too low for its font", [] (Fixture& f) { f.label.setFont (juce::Font (30.0f)); f.label.setText ("A", juce::dontSendNotification); }, "tall" },
        { "label cut with an ellipsis on purpose", [] (Fixture& f) {
              f.label.setText ("Cutoff frequency of the filter", juce::dontSendNotification);
              // The text is the one that fails as too wide above; this property alone excuses it.
              f.label.getProperties().set (quarlow::test::truncatesWithEllipsis, true);
          }, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Built anew for each case, so no change carries over to the next.
        Fixture f;
        c.change (f);
        const auto faults = auditLayout (f.root);
        if (*c.expected == 0)
        {
            EXPECT_TRUE (faults.empty()) << quarlow::test::describe (faults);
        }
        else
        {
            // Has to stop the test on a wrong count, since the next line reads the first fault.
            ASSERT_EQ (faults.size(), 1u) << quarlow::test::describe (faults);
            EXPECT_TRUE (faults[0].problem.contains (c.expected)) << faults[0].problem;
        }
    }
}

TEST (LayoutAudit, AValueFieldTooNarrowForItsNumberIsAFault)
{
    struct Case
    {
        int width;
        bool fits;
    };
    for (auto c : { Case { 64, false }, Case { 120, true } })
    {
        SCOPED_TRACE (c.width);
        juce::Component root;
        root.setSize (200, 40);
        tessik::widgets::ScrubField field (1, true);
        field.setLabel ("FINE");
        field.setRange (-50.0, 50.0, 1.0);
        field.setValue (-50.0, juce::dontSendNotification);
        // The suffix widens the text, so the field needs room for more than the digits and minus
        // sign.
        field.setValueFormatter ([] (double v) { return juce::String (v, 0) + " ct"; });
        field.setBounds (0, 8, c.width, 24);
        root.addAndMakeVisible (field);
        const auto faults = auditLayout (root);
        EXPECT_EQ (faults.empty(), c.fits) << quarlow::test::describe (faults);
    }
}

TEST (LayoutAudit, SizeRuleCanBeLeftOutAndPathsNameTheControl)
{
    Fixture f;
    f.a.setSize (40, 2);
    // The same tree is audited again below with the default options, which shows that the option
    // silenced the fault.
    EXPECT_TRUE (auditLayout (f.root, { 0 }).empty());
    const auto faults = auditLayout (f.root);
    ASSERT_EQ (faults.size(), 1u);
    EXPECT_TRUE (faults[0].path.contains ("TextButton \"a\"")) << faults[0].path;
}
} // namespace
