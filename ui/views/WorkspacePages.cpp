#include "WorkspacePages.h"

#include "ui/PlaceholderPanel.h"

namespace quarlow::ui::views
{
juce::String pageDisplayName (MainPage page)
{
    switch (toMainPage (page))
    {
        case pagePerform: return "Perform";
        case pagePattern: return "Pattern";
        case pageEffects: return "Effects";
        case pageMatrix: return "Matrix";
        case pageSound:
        case mainPageCount: break;
    }
    return "Sound";
}

std::unique_ptr<juce::Component> makeWorkspacePage (MainPage page, QuarlowAudioProcessor&)
{
    return std::make_unique<PlaceholderPanel> (pageDisplayName (page) + " page");
}
} // namespace quarlow::ui::views
