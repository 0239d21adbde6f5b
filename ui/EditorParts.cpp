#include "EditorParts.h"

#include "Icons.h"
#include "processor/QuarlowAudioProcessor.h"

namespace quarlow::ui
{
std::unique_ptr<HeaderPart> makeHeader (QuarlowAudioProcessor& processor)
{
    auto header = std::make_unique<Header> (processor);
    header->logoPainter = icons::painter (icons::IconId::productIcon, 0);
    return header;
}

std::unique_ptr<FooterPart> makeFooter (QuarlowAudioProcessor& processor)
{
    auto footer = std::make_unique<widgets::StatusFooter> (&processor.apvts);
    footer->helpIcon = icons::painter (icons::IconId::info, 0);
    return footer;
}

std::unique_ptr<SettingsPanelPart> makeSettingsPanel()
{
    // The close icon at 16 pixels in its 48-pixel square; the folder icons at their buttons' size.
    return std::make_unique<widgets::SettingsPanel> (icons::painter (icons::IconId::x, 16),
                                                     icons::painter (icons::IconId::folderOpen, 0));
}

std::unique_ptr<HelpPanelPart> makeHelpPanel()
{
    return std::make_unique<PlaceholderPanel> ("Help", Token::bgSurface3);
}

std::unique_ptr<BrowserPart> makeBrowser (QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue)
{
    return std::make_unique<views::BrowseView> (processor, catalogue);
}

std::unique_ptr<CoachPart> makeCoach()
{
    // Transparent and passing clicks through until the tutorial draws its hints.
    auto coach = std::make_unique<juce::Component> ("Coach");
    coach->setInterceptsMouseClicks (false, false);
    return coach;
}
} // namespace quarlow::ui
