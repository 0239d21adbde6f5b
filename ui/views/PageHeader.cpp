/*
 * Draws a page's title strip and places the action buttons that the page lends it. Texts and
 * actions share one layout function but use it at different times: resized() asks for the button
 * rectangles, paint() for the text rectangles. Actions are held through safe pointers and filtered
 * on every layout, so a button destroyed by its owner simply drops out.
 */
#include "PageHeader.h"

#include "PageHeaderLayout.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

namespace quarlow::ui::primitives
{
namespace
{
constexpr type::TextStyle titleStyle = type::style::title, subtitleStyle = type::style::detail, captionStyle = type::style::captionCompact;

// The width the caption needs to be drawn uncut: one pixel more than its ink, since the cut-off
// test compares glyph edges that round either way.
int captionTextWidth (const juce::String& caption)
{
    if (caption.isEmpty())
        return 0;
    // Some styles draw in capitals, which are usually wider, so the text is measured in the form
    // in which it will be drawn.
    const auto shown = type::textStyleSpec (captionStyle).upperCase ? caption.toUpperCase() : caption;
    return (int) std::ceil (type::font (captionStyle).getStringWidthFloat (shown)) + 1;
}
} // namespace

PageHeader::PageHeader()
{
    // The strip itself lets clicks through to whatever lies behind it, while the buttons on it
    // still receive theirs.
    setInterceptsMouseClicks (false, true);
}

PageHeader::~PageHeader() = default;

void PageHeader::setText (juce::String& field, juce::String text)
{
    // An unchanged text costs no repaint, so callers may set it as often as they like. A changed
    // one needs no new layout of the buttons, since their places do not depend on the texts.
    if (field == text)
        return;
    field = std::move (text);
    repaint();
}

void PageHeader::setTitle (juce::String text) { setText (title, std::move (text)); }
void PageHeader::setSubtitle (juce::String text) { setText (subtitle, std::move (text)); }
void PageHeader::setCaption (juce::String text) { setText (caption, std::move (text)); }

void PageHeader::setActions (const std::vector<Action>& newActions)
{
    // An old button is removed only while it is still this header's child; one that has since
    // moved to another parent is left there.
    for (auto& old : actions)
        if (auto* c = old.component.getComponent(); c != nullptr && c->getParentComponent() == this)
            removeChildComponent (c);

    actions.clear();
    for (const auto& action : newActions)
    {
        actions.push_back ({ action.component, action.width });
        if (action.component != nullptr)
            addAndMakeVisible (action.component);
    }
    // The header's size has not changed, so JUCE would not call this by itself and the new buttons
    // would stay without bounds.
    resized();
}

// Both lists grow together, so index i means the same action in each, and resized() relies on that
// when it pairs components with rectangles.
std::vector<int> PageHeader::liveWidths (std::vector<juce::Component*>* components) const
{
    std::vector<int> widths;
    for (const auto& action : actions)
        if (auto* c = action.component.getComponent())
        {
            widths.push_back (action.width);
            if (components != nullptr)
                components->push_back (c);
        }
    return widths;
}

void PageHeader::resized()
{
    std::vector<juce::Component*> live;
    const auto widths = liveWidths (&live);
    // The text flags are false because they affect only the text rectangles, which are not used
    // here.
    const auto rects = layoutPageHeader (getWidth(), getHeight(), widths, false, false);
    for (size_t i = 0; i < live.size(); ++i)
        live[i]->setBounds (rects.actions[i]);
}

void PageHeader::paint (juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    if (w <= 0 || h <= 0)
        return;

    // The same live widths as in resized() go in, so the texts end where the buttons begin.
    const auto rects = layoutPageHeader (w, h, liveWidths(), subtitle.isNotEmpty(), caption.isNotEmpty(),
                                         captionTextWidth (caption));
    type::drawText (g, titleStyle, title, rects.title, token (Token::textPrimary), juce::Justification::centredLeft);
    type::drawText (g, subtitleStyle, subtitle, rects.subtitle, token (Token::textSecondary), juce::Justification::centredRight);
    type::drawText (g, captionStyle, caption, rects.caption, token (Token::textTertiary), juce::Justification::centredRight);

    g.setColour (token (Token::borderHair).withAlpha (0.36f));
    // With a height of 48 the line is centred at 47.5 and fills exactly the last pixel row.
    g.drawLine (0.0f, (float) h - 0.5f, (float) w, (float) h - 0.5f, 1.0f);
}
} // namespace quarlow::ui::primitives
