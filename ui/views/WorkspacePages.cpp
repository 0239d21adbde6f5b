/*
 * Maps a page value to its name and to a newly made component that the caller owns. Both functions
 * pass the value through toMainPage() first and have an answer after the switch, so an unmatched
 * value still gets a result.
 */
#include "WorkspacePages.h"

#include "MacrosSlideOut.h"
#include "MatrixPage.h"
#include "PlayOverlay.h"
#include "SingleCanvasView.h"
#include "ui/PlaceholderPanel.h"
#include "ui/views/FxPage.h"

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
        // Sound has no return of its own: it shares the fallback name below.
        case pageSound:
        case mainPageCount: break;
    }
    return "Sound";
}

std::unique_ptr<juce::Component> makeWorkspacePage (MainPage page, QuarlowAudioProcessor& processor)
{
    switch (toMainPage (page))
    {
        case pageSound: return std::make_unique<SingleCanvasView> (processor);
        case pageEffects: return std::make_unique<widgets::FxPage> (processor);
        case pageMatrix: return std::make_unique<widgets::MatrixPage> (processor);
        case pagePerform: return std::make_unique<widgets::MacrosSlideOut> (processor);
        case pagePattern: return std::make_unique<widgets::PlayOverlay> (processor);
        case mainPageCount: break;
    }
    // Reached only when no case above returned; the caller gets a labelled panel, not a null
    // pointer.
    return std::make_unique<PlaceholderPanel> (pageDisplayName (page) + " page");
}
} // namespace quarlow::ui::views
