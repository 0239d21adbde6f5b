/*
 * Computes every rectangle of the help panel by cutting rows from top to bottom out of the space
 * inside a 24 px margin. Row heights come from measuring the wrapped text, so the fonts defined
 * here must be the ones used for painting. When space runs out, later rows shrink to zero height
 * and nothing passes the bottom margin.
 */
#include "HelpPanelLayout.h"

#include "WrappedText.h"
#include "ui/TypeFaces.h"

namespace quarlow::ui::widgets
{
namespace
{
juce::Font faceAt (type::FontFace face, float height)
{
    // Without a typeface the default font at the same height is used, so measuring and drawing
    // still agree.
    if (auto typeface = type::typefaceFor (face))
        return juce::Font (typeface).withHeight (height);
    return juce::Font (height);
}

// Takes full-width rows from the top of an area; a gap is taken only when more than it remains.
struct RowCutter
{
    // y and remaining move in opposite steps, so their sum stays at the bottom edge.
    int x, width, y, remaining;

    juce::Rectangle<int> row (int height)
    {
        // With 12 px left, a request for 24 returns a 12 px row, and later requests return empty
        // ones.
        const int taken = juce::jmin (remaining, height);
        juce::Rectangle<int> r (x, y, width, taken);
        y += taken;
        remaining -= taken;
        return r;
    }

    void gap (int g)
    {
        // A gap that would use up the rest is skipped: with exactly 8 px left, gap (8) takes
        // nothing and the next row gets them.
        if (remaining > g)
        {
            y += g;
            remaining -= g;
        }
    }
};
} // namespace

juce::Font HelpPanelFonts::body() { return faceAt (type::FontFace::book, 15.0f); }
juce::Font HelpPanelFonts::title() { return faceAt (type::FontFace::book, 28.0f); }
juce::Font HelpPanelFonts::tutorialTitle() { return faceAt (type::FontFace::bold, 15.0f); }
juce::Font HelpPanelFonts::related() { return faceAt (type::FontFace::book, 13.0f); }
juce::Font HelpPanelFonts::actionNumber() { return faceAt (type::FontFace::bold, 12.0f); }

HelpPanelLayout HelpPanelLayout::compute (juce::Rectangle<int> bounds, const HelpContent& content)
{
    HelpPanelLayout layout;
    const int cw = juce::jmax (0, bounds.getWidth() - 48);
    RowCutter rows { bounds.getX() + 24, cw, bounds.getY() + 24, juce::jmax (0, bounds.getHeight() - 48) };

    // 66 px holds the 24 px label line, the 4 px gap and the 38 px title line cut from it below.
    const auto header = rows.row (66);
    rows.gap (8);
    const int buttonWidth = juce::jmin (cw, 48);
    layout.closeButton = { header.getRight() - buttonWidth, header.getY(), buttonWidth, 48 };
    int titleWidth = header.getWidth() - buttonWidth;
    // The title keeps 16 px clear of the button when there is room. A 300 px panel has 252 px of
    // content, less 48 for the button and 16 for the space, which leaves 188.
    if (titleWidth > 16)
        titleWidth -= 16;
    RowCutter titleArea { header.getX(), titleWidth, header.getY(), header.getHeight() };
    layout.labelLine = titleArea.row (24);
    titleArea.gap (4);
    layout.titleLine = titleArea.row (38);

    const auto body = HelpPanelFonts::body();
    layout.summary = rows.row (WrappedText::height (body, content.summary, cw, 4));
    rows.gap (32);

    if (! content.actions.isEmpty())
    {
        layout.tryThisLabel = rows.row (24);
        rows.gap (8);
        for (int i = 0; i < content.actions.size(); ++i)
        {
            const int height = WrappedText::height (body, content.actions[i], cw - actionColumn, 3);
            // At least 24 px, the height of the number square. A row is added even when no space
            // is left, which keeps this list as long as content.actions.
            layout.actions.push_back (rows.row (juce::jmax (24, height)));
            // Actions are 16 px apart, and the last is followed by the wider 24 px section gap.
            rows.gap (i + 1 < content.actions.size() ? 16 : 24);
        }
    }

    if (content.tutorial != nullptr)
    {
        layout.guidedLabel = rows.row (24);
        rows.gap (8);
        layout.tutorialTitle = rows.row (24);
        rows.gap (4);
        layout.tutorialSummary = rows.row (WrappedText::height (body, content.tutorial->summary, cw, 2));
        rows.gap (24);
        // A tutorial the coach cannot run gets no button: pressing it would do nothing.
        if (content.offersGuide)
        {
            layout.guideButton = rows.row (48);
            rows.gap (24);
        }
    }

    if (content.relatedText.isNotEmpty())
    {
        layout.relatedLabel = rows.row (24);
        rows.gap (8);
        layout.relatedText = rows.row (44);
    }
    return layout;
}
} // namespace quarlow::ui::widgets
