/*
 * Holds the main pages and switches between them by visibility alone, so no page is destroyed or
 * rebuilt until the host itself goes. showPage() records the page, updates visibility and then
 * passes on the focus.
 */
#include "WorkspaceHost.h"
#include "parameters/ParameterTable.h"

#include "SingleCanvasView.h"
#include "WorkspacePages.h"
#include "tessik/widgets/FocusOnWindowReturn.h"
#include "ui/matrix/ControlRegistry.h"

namespace quarlow::ui::views
{
WorkspaceHost::WorkspaceHost (QuarlowAudioProcessor& processor)
{
    for (int i = 0; i < mainPageCount; ++i)
    {
        pages[static_cast<size_t> (i)] = makeWorkspacePage (static_cast<MainPage> (i), processor);
        addAndMakeVisible (*pages[static_cast<size_t> (i)]);
    }
    // addAndMakeVisible() has just made every page visible, so this hides all but the current one.
    updatePageVisibility();
}

WorkspaceHost::~WorkspaceHost()
{
    // The Sound page goes last: the other pages may still reach controls it registered.
    for (int i = mainPageCount - 1; i >= 0; --i)
        pages[static_cast<size_t> (i)].reset();
}

juce::Component* WorkspaceHost::getPage (MainPage page) const
{
    return page >= 0 && page < mainPageCount ? pages[static_cast<size_t> (page)].get() : nullptr;
}

void WorkspaceHost::showPage (MainPage page)
{
    page = toMainPage (page);
    if (page == currentPage)
        return;
    currentPage = page;
    // Must come before the focus call, which does nothing for a page that is not showing yet.
    updatePageVisibility();
    focusCurrentPage();
}

void WorkspaceHost::focusCurrentPage()
{
    if (auto* page = getPage (currentPage); page != nullptr && page->isShowing())
        tessik::widgets::grabFocusOnWindowReturn (*page);
}

juce::Rectangle<int> WorkspaceHost::getCutoffKnobBounds() const
{
    auto* canvas = dynamic_cast<SingleCanvasView*> (getPage (pageSound));
    if (canvas == nullptr)
        return {};
    // The canvas gives its own coordinates; adding its position turns them into the host's.
    if (const auto knob = canvas->getCutoffKnobBounds(); ! knob.isEmpty())
        return knob + canvas->getPosition();

    // Otherwise the cutoff control that the Sound page's cards wired as a matrix destination.
    const int cutoff = params::filterCutoff.destination;
    auto& registry = matrix::ControlRegistry::forComponent (this);
    // Knobs are searched before scrub fields. A control outside the canvas is passed over even
    // when it has the same destination.
    for (const auto& entries : { &registry.knobs, &registry.scrubFields })
        for (const auto& entry : *entries)
            if (auto* control = entry.component.getComponent();
                control != nullptr && entry.destination == cutoff && canvas->isParentOf (control))
                return getLocalArea (control, control->getLocalBounds());
    return {};
}

void WorkspaceHost::resized()
{
    // Hidden pages are sized too, so a switch needs no new layout.
    for (auto& page : pages)
        if (page != nullptr)
            page->setBounds (getLocalBounds());
}

void WorkspaceHost::updatePageVisibility()
{
    for (int i = 0; i < mainPageCount; ++i)
        if (auto* page = pages[static_cast<size_t> (i)].get())
            page->setVisible (i == currentPage);
    repaint();
}
} // namespace quarlow::ui::views
