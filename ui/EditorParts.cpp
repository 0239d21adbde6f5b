/*
 * Builds the parts that the editor places around and over its workspace. Each function picks the
 * icons its part needs and returns the part as the caller's own. The header and footer get their
 * icon through a member set after construction, while the settings and help panels take theirs in
 * the constructor.
 */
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

std::unique_ptr<HelpPanelPart> makeHelpPanel (const learning::Catalogue& catalogue)
{
    // The same close icon as on the settings panel, drawn at 10 pixels instead of 16.
    return std::make_unique<widgets::HelpPanel> (catalogue, icons::painter (icons::IconId::x, 10));
}

std::unique_ptr<BrowserPart> makeBrowser (QuarlowAudioProcessor& processor, const presets::Catalogue& catalogue)
{
    return std::make_unique<views::BrowseView> (processor, catalogue);
}

std::unique_ptr<CoachPart> makeCoach()
{
    return std::make_unique<CoachOverlay>();
}
} // namespace quarlow::ui
