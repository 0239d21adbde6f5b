#pragma once

#include "ui/Editor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace quarlow::tools
{
// One state of the editor worth looking at: a page, with or without an overlay over it.
struct EditorView
{
    juce::String name;
    ui::MainPage page = ui::pageSound;
    ui::Editor::OverlayKind overlay = ui::Editor::overlayNone;
    bool coach = false; // the guided tutorial's coach over the page
};

// Every page on its own, then every overlay the editor has over the Sound page, then the coach.
std::vector<EditorView> allEditorViews (const ui::Editor& editor);

// The display scales every view is checked and pictured at: the smallest, the design's, the largest.
const std::vector<float>& checkedScales();

void showView (ui::Editor& editor, const EditorView& view);

// The whole editor as it paints at its current scale, in window pixels.
juce::Image renderEditor (ui::Editor& editor);

// Shows the view at the scale, renders it and writes it as <view>-<scale>.png into the folder;
// the file written, or a nonexistent file when writing failed.
juce::File writeScreenshot (ui::Editor& editor, const EditorView& view, float scale, const juce::File& folder);
} // namespace quarlow::tools
