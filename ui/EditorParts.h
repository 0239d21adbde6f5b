#pragma once

#include "PlaceholderPanel.h"
#include "widgets/SettingsPanel.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui
{
// The parts of the editor's chrome, each made in one place. Parts still marked as placeholders
// are replaced here by their real class (and the factory by its real construction); the editor
// only lays them out, shows, hides and focuses them.
using HeaderPart = PlaceholderPanel;       // preset navigator, menus, readouts
using FooterPart = PlaceholderPanel;       // page tabs, help, audio readout, source chips
using SettingsPanelPart = widgets::SettingsPanel;
using HelpPanelPart = PlaceholderPanel;
using BrowserPart = PlaceholderPanel;      // preset browser overlay
using CoachPart = juce::Component;         // guided tutorial overlay over the whole editor

std::unique_ptr<HeaderPart> makeHeader (QuarlowAudioProcessor& processor);
std::unique_ptr<FooterPart> makeFooter (QuarlowAudioProcessor& processor);
std::unique_ptr<SettingsPanelPart> makeSettingsPanel();
std::unique_ptr<HelpPanelPart> makeHelpPanel();
std::unique_ptr<BrowserPart> makeBrowser (QuarlowAudioProcessor& processor);
std::unique_ptr<CoachPart> makeCoach();
} // namespace quarlow::ui
