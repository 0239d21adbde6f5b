#pragma once

#include "ui/MainPage.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::views
{
// Makes the component of one workspace page. Pages still marked as placeholders here are
// replaced by their real page class in this one place.
std::unique_ptr<juce::Component> makeWorkspacePage (MainPage page, QuarlowAudioProcessor& processor);

// The name a page goes by on its tab and in the help ("Sound", "Perform", ...).
juce::String pageDisplayName (MainPage page);
} // namespace quarlow::ui::views
