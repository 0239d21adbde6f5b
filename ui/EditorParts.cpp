#include "EditorParts.h"
#include "Icons.h"

namespace quarlow::ui
{
std::unique_ptr<HeaderPart> makeHeader (QuarlowAudioProcessor&)
{
    return std::make_unique<PlaceholderPanel> ("Header");
}

std::unique_ptr<FooterPart> makeFooter (QuarlowAudioProcessor&)
{
    return std::make_unique<PlaceholderPanel> ("Status footer");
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

std::unique_ptr<BrowserPart> makeBrowser (QuarlowAudioProcessor&)
{
    return std::make_unique<PlaceholderPanel> ("Preset browser", Token::bgSurface2);
}

std::unique_ptr<CoachPart> makeCoach()
{
    // Transparent and passing clicks through until the tutorial draws its hints.
    auto coach = std::make_unique<juce::Component> ("Coach");
    coach->setInterceptsMouseClicks (false, false);
    return coach;
}
} // namespace quarlow::ui
