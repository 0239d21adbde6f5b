/*
 * Shows the help of one page and swaps it when the active page changes. A page number becomes a
 * HelpContent, HelpPanelLayout turns that and the current bounds into rectangles, and paint()
 * draws text into them while the two buttons are placed on top. Content and layout must change
 * together, because painting pairs them section by section and action by action.
 */
#include "HelpPanel.h"

#include "tessik/theme/SurfacePainters.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "WrappedText.h"

namespace quarlow::ui::widgets
{
// Content starts at page 0 to match activePage, so a first setActivePage (0) can return early with
// the right help already loaded.
HelpPanel::HelpPanel (const learning::Catalogue& c, tessik::svg_icon::IconPainter closeIcon)
    : catalogue (c), content (HelpContent::forPage (c, 0)), closeButton ("Close help", std::move (closeIcon))
{
    setTitle (content.pageName + " Help");
    setWantsKeyboardFocus (true);

    closeButton.setTitle ("Close help");
    closeButton.setTooltip ("Close help");
    closeButton.setHelpText ("Close the help panel.");
    closeButton.onClick = [this]
    {
        // The callback is tested at click time, so the owner may set it after construction or
        // leave it empty.
        if (onClose)
            onClose();
    };
    addAndMakeVisible (closeButton);

    guideButton.setTitle ("Guide me");
    guideButton.setTooltip ("Start the guided tutorial for this page.");
    guideButton.setHelpText ("Start the guided tutorial for this page.");
    guideButton.onClick = [this] { guide(); };
    // Added hidden; applyLayout() shows it once the content offers a guide.
    addChildComponent (guideButton);
}

void HelpPanel::setActivePage (int page)
{
    if (page == activePage)
        return;
    activePage = page;
    content = HelpContent::forPage (catalogue, page);
    setTitle (content.pageName + " Help");
    // A page change does not alter the size, so resized() will not run and the layout has to be
    // redone here.
    applyLayout();
    repaint();
}

void HelpPanel::guide()
{
    // The content holds the tutorial but not the ID the page refers to it by, so the page is
    // looked up again.
    const auto* page = catalogue.findPage (HelpContent::pageId (activePage));
    if (page != nullptr && page->tutorial.isNotEmpty() && onGuideMe)
        onGuideMe (page->tutorial);
}

void HelpPanel::resized()
{
    applyLayout();
}

void HelpPanel::applyLayout()
{
    layout = HelpPanelLayout::compute (getLocalBounds(), content);
    closeButton.setBounds (layout.closeButton);
    guideButton.setBounds (layout.guideButton);
    // Without a guide the layout leaves this button's rectangle empty, and hiding it also takes it
    // out of keyboard focus.
    guideButton.setVisible (content.offersGuide);
}

bool HelpPanel::keyPressed (const juce::KeyPress& key)
{
    // Escape counts as handled only when there is a close callback; otherwise false lets the key
    // travel on to the parent.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && onClose)
    {
        onClose();
        return true;
    }
    return false;
}

void HelpPanel::paint (juce::Graphics& g)
{
    tessik::theme::paintSurface (g, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::card);

    const auto label = [&g] (const juce::String& text, juce::Rectangle<int> area)
    { type::drawText (g, type::style::label, text, area, token (Token::textTertiary), juce::Justification::centredLeft); };

    label ("HELP", layout.labelLine);
    g.setFont (HelpPanelFonts::title());
    g.setColour (token (Token::textPrimary));
    g.drawText (content.pageName + " Help", layout.titleLine, juce::Justification::centredLeft, true);

    const auto body = HelpPanelFonts::body();
    const auto secondary = token (Token::textSecondary);
    WrappedText::draw (g, body, content.summary, layout.summary, secondary);

    // This test and the two below mirror those in HelpPanelLayout::compute(). A section skipped
    // there has empty rectangles, so it must be skipped here too.
    if (! content.actions.isEmpty())
    {
        label ("TRY THIS", layout.tryThisLabel);
        paintActions (g);
    }

    if (content.tutorial != nullptr)
    {
        label ("GUIDED", layout.guidedLabel);
        g.setFont (HelpPanelFonts::tutorialTitle());
        g.setColour (token (Token::textPrimary));
        g.drawText (content.tutorial->title, layout.tutorialTitle, juce::Justification::centredLeft, true);
        WrappedText::draw (g, body, content.tutorial->summary, layout.tutorialSummary, secondary);
    }

    if (content.relatedText.isNotEmpty())
    {
        label ("RELATED", layout.relatedLabel);
        const auto related = HelpPanelFonts::related();
        // The area shrinks to the height of the text so that it starts at the top of its row, and
        // the intersection keeps it from running past a row that was cut short.
        const auto area = layout.relatedText.withHeight (WrappedText::height (related, content.relatedText, layout.relatedText.getWidth(), 2));
        WrappedText::draw (g, related, content.relatedText, area.getIntersection (layout.relatedText),
                           token (Token::accentPrimaryText));
    }
}

void HelpPanel::paintActions (juce::Graphics& g) const
{
    const auto body = HelpPanelFonts::body();
    // The layout has one row per action in the same order, so i indexes both lists.
    for (size_t i = 0; i < layout.actions.size(); ++i)
    {
        const auto row = layout.actions[i];
        const int column = juce::jmin (row.getWidth(), HelpPanelLayout::actionColumn);
        // The 24 px square is centred in the number column, and the 20 px disc sits 2 px inside it
        // on every side.
        const juce::Rectangle<int> square (row.getX() + (column - 24) / 2, row.getY(), 24, 24);

        g.setColour (token (Token::accentPrimary).withAlpha (0.18f));
        g.fillEllipse (square.translated (2, 2).withSize (20, 20).toFloat());
        g.setFont (HelpPanelFonts::actionNumber());
        g.setColour (token (Token::accentPrimaryText));
        g.drawText (juce::String ((int) i + 1), square, juce::Justification::centred, false);

        const auto text = row.withTrimmedLeft (HelpPanelLayout::actionColumn);
        // Font, width and the limit of 3 match those used to size the row in compute().
        WrappedText::draw (g, body, content.actions[(int) i],
                           text.withHeight (WrappedText::height (body, content.actions[(int) i], text.getWidth(), 3)),
                           token (Token::textSecondary));
    }
}
} // namespace quarlow::ui::widgets
