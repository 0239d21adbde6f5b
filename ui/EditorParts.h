#pragma once

#include "CoachOverlay.h"
#include "Header.h"
#include "views/BrowseView.h"
#include "widgets/HelpPanel.h"
#include "widgets/SettingsPanel.h"
#include "widgets/StatusFooter.h"

#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui
{
// The parts of the editor's chrome, each made in one place. Parts still marked as placeholders
// are replaced here by their real class (and the factory by its real construction); the editor
// only lays them out, shows, hides and focuses them.
using HeaderPart = Header;
using FooterPart = widgets::StatusFooter;
using SettingsPanelPart = widgets::SettingsPanel;
using HelpPanelPart = widgets::HelpPanel;
using BrowserPart = views::BrowseView;      // preset browser overlay
using CoachPart = CoachOverlay;            // guided tutorial overlay over the whole editor

std::unique_ptr<HeaderPart> makeHeader (QuarlowAudioProcessor& processor);
std::unique_ptr<FooterPart> makeFooter (QuarlowAudioProcessor& processor);
std::unique_ptr<SettingsPanelPart> makeSettingsPanel();
std::unique_ptr<HelpPanelPart> makeHelpPanel (const learning::Catalogue& catalogue);
std::unique_ptr<BrowserPart> makeBrowser (QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue);
std::unique_ptr<CoachPart> makeCoach();
} // namespace quarlow::ui
