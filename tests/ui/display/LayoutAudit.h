#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::test
{
// One layout fault: where in the tree (a path of class and component names) and what is wrong.
struct LayoutFault
{
    juce::String path;
    juce::String problem;
};

// Set on a label whose text is cut with an ellipsis on purpose: its fit is not checked.
inline const juce::Identifier truncatesWithEllipsis ("quarlowEllipsis");

struct LayoutAuditOptions
{
    // Controls narrower or lower than this (in the component's own pixels) are faults; 0 skips the rule.
    int minimumControlSize = 8;
};

// Something the user operates: a button, slider, combo box, text field, editable label, or any
// component that takes the keyboard focus.
bool isInteractiveControl (const juce::Component& component);

// Walks every visible component under root and reports controls below the minimum size, controls
// reaching outside their parent, interactive siblings that overlap, and labels whose text does not
// fit in its own font (unless marked to be cut with an ellipsis).
std::vector<LayoutFault> auditLayout (juce::Component& root, const LayoutAuditOptions& options = {});

// How many visible interactive controls the walk sees under root (a check that saw none checked nothing).
int countVisibleControls (juce::Component& root);

juce::String describe (const std::vector<LayoutFault>& faults, size_t maximum = 40);

// The component's place under root as class and component names, with its bounds.
juce::String pathOf (const juce::Component& component, const juce::Component& root);
} // namespace quarlow::test
