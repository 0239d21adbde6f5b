/*
 * Draws buttons, combo boxes and labels in the colours of the theme tokens. Colours travel two
 * ways: the framework's colour ids hold copies taken by takeColoursFromTokens, while the button
 * and combo box drawing reads tokens at each paint. Control backgrounds are described in a
 * SurfaceState and handed to paintControlSurface; text and marks are drawn over them. A combo
 * box's painting and the placing of its text label share comboGeometry, which keeps the label and
 * the arrow zone in step.
 */
#include "LookAndFeel.h"
#include "ControlSurface.h"
#include "TypeScale.h"
#include "ui/themes/ThemeTokens.h"

#include <cmath>

namespace quarlow::ui
{
namespace
{
// A box without the property yields an empty value, which converts to false, so ordinary combo
// boxes need no marking.
bool isHeaderChoice (const juce::ComboBox& box)
{
    return static_cast<bool> (box.getProperties()[headerChoiceProperty]);
}

bool isCompactChoice (const juce::ComboBox& box)
{
    const auto& properties = box.getProperties();
    return static_cast<bool> (properties[compactChoiceProperty]) || static_cast<bool> (properties[compactChoicePropertyAlt]);
}
} // namespace

LookAndFeel::LookAndFeel()
{
    takeColoursFromTokens();
}

void LookAndFeel::takeColoursFromTokens()
{
    // drawLabel fills and outlines with the label's registered colours, so these must be
    // transparent for the surface behind a label, such as a combo box's, to show through.
    const auto transparent = juce::Colours::transparentBlack;
    const auto textPrimary = token (Token::textPrimary);
    const auto textSecondary = token (Token::textSecondary);
    const auto surface2 = token (Token::bgSurface2);
    const auto hair = token (Token::borderHair);
    const auto focus = token (Token::borderFocus);

    // The ground round the editor where a host's window is not a whole number of its pixels.
    setColour (juce::ResizableWindow::backgroundColourId, token (Token::bgGround));

    setColour (juce::Label::textColourId, textPrimary);
    setColour (juce::Label::textWhenEditingColourId, textPrimary);
    setColour (juce::Label::backgroundColourId, transparent);
    setColour (juce::Label::outlineColourId, transparent);

    setColour (juce::TextButton::textColourOnId, textPrimary);
    setColour (juce::TextButton::textColourOffId, textSecondary);
    setColour (juce::TextButton::buttonColourId, surface2);
    setColour (juce::TextButton::buttonOnColourId, surface2);

    setColour (juce::ComboBox::textColourId, textPrimary);
    setColour (juce::ComboBox::backgroundColourId, surface2);
    setColour (juce::ComboBox::buttonColourId, surface2);
    setColour (juce::ComboBox::outlineColourId, hair);
    setColour (juce::ComboBox::arrowColourId, textSecondary);
    setColour (juce::ComboBox::focusedOutlineColourId, focus);

    setColour (juce::PopupMenu::textColourId, textPrimary);
    setColour (juce::PopupMenu::highlightedTextColourId, textPrimary);
    setColour (juce::PopupMenu::headerTextColourId, textSecondary);
    setColour (juce::PopupMenu::backgroundColourId, surface2);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, surface2.brighter (0.1f));

    setColour (juce::TooltipWindow::textColourId, textPrimary);
    setColour (juce::TooltipWindow::backgroundColourId, surface2);
    setColour (juce::TooltipWindow::outlineColourId, hair);

    setColour (juce::ScrollBar::thumbColourId, token (Token::textTertiary));
    setColour (juce::ScrollBar::trackColourId, token (Token::bgSurface));

    setColour (juce::TextEditor::textColourId, textPrimary);
    setColour (juce::TextEditor::highlightedTextColourId, textPrimary);
    setColour (juce::CaretComponent::caretColourId, textPrimary);
    setColour (juce::TextEditor::backgroundColourId, surface2);
    setColour (juce::TextEditor::outlineColourId, hair);
    setColour (juce::TextEditor::focusedOutlineColourId, focus);
    // Kept faint because selected text is drawn in the same primary colour; a solid highlight
    // would hide it.
    setColour (juce::TextEditor::highlightColourId, textPrimary.withAlpha (0.18f));
}

// The colour passed in is ignored: the surface's look follows from the button's state and variant,
// so setting a button's background colour id does not change what is painted here.
void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&, bool highlighted, bool down)
{
    SurfaceState state;
    state.hovered = highlighted;
    state.pressed = down;
    state.on = button.getToggleState();
    state.focused = button.hasKeyboardFocus (false);
    state.enabled = button.isEnabled();
    state.variant = surfaceVariantOf (button, SurfaceVariant::command);
    state.component = &button;
    paintControlSurface (g, button.getLocalBounds().toFloat(), state);
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    auto result = type::font (type::style::detail);
    // Buttons lower than 20 pixels get a font 8 pixels less than their height, but never below 8:
    // a height of 18 gives 10, and a height of 14 would give 6 and is raised to 8.
    if (buttonHeight < 20)
        result.setHeight ((float) juce::jmax (8, buttonHeight - 8));
    return result;
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool highlighted, bool)
{
    g.setFont (getTextButtonFont (button, button.getHeight()));
    // Disabled is tested first, so a button that is switched on but disabled still looks disabled.
    // Hovered and switched-on buttons share the stronger colour.
    const auto colour = ! button.isEnabled() ? token (Token::textDisabled)
                        : (highlighted || button.getToggleState()) ? token (Token::controlText)
                                                                   : token (Token::textSecondary);
    g.setColour (colour);
    g.drawFittedText (button.getButtonText().toUpperCase(), button.getLocalBounds().reduced (8, 0), juce::Justification::centred, 1);
}

juce::Font LookAndFeel::getAlertWindowTitleFont() { return type::font (type::style::title); }
juce::Font LookAndFeel::getAlertWindowMessageFont() { return type::font (type::style::body); }
juce::Font LookAndFeel::getAlertWindowFont() { return type::font (type::style::body); }
juce::Font LookAndFeel::getPopupMenuFont() { return type::font (type::style::body); }

// The header mark is tested before the compact one, so a box carrying both is a header box.
// positionComboBoxText picks its font in the same order; the two must agree or the text gets the
// font of another layout.
LookAndFeel::ComboGeometry LookAndFeel::comboGeometry (const juce::ComboBox& box)
{
    if (isHeaderChoice (box))
        return { 18, 8, 4, 20 };
    if (isCompactChoice (box))
        return { 20, 9, 5, 24 };
    return { 30, 15, 8, 34 };
}

// The button rectangle the framework passes is ignored; the arrow zone is measured from the right
// edge with comboGeometry instead.
void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int, juce::ComboBox& box)
{
    const auto geometry = comboGeometry (box);
    const int zone = geometry.arrowZoneWidth;
    const int offset = geometry.chevronOffset;
    const bool enabled = box.isEnabled();

    SurfaceState state;
    state.hovered = box.isMouseOver (true); // the text label is part of the box here
    state.pressed = isButtonDown;
    state.focused = box.hasKeyboardFocus (false);
    state.enabled = enabled;
    state.variant = surfaceVariantOf (box, SurfaceVariant::choice);
    state.keptWith = &box;
    paintControlSurface (g, juce::Rectangle<int> (0, 0, width, height).toFloat(), state);

    g.setColour (token (Token::controlDropdownBgActive).withAlpha (enabled ? 0.72f : 0.24f));
    // Stays one pixel inside the box at the top, right and bottom, so the surface's edge remains
    // visible. The clamps keep a tiny box from giving a negative size.
    g.fillRect (juce::Rectangle<int> (width - zone + 1, 1, juce::jmax (0, zone - 2), juce::jmax (0, height - 2)));

    g.setColour (token (Token::controlDropdownBorder).withAlpha (enabled ? 0.82f : 0.24f));
    // The divider at the zone's left edge, 5 pixels short of the top and bottom: in a box 24 high
    // it is 14 high, from 5 to 19.
    g.fillRect (juce::Rectangle<int> (width - zone + 1, 5, 1, juce::jmax (0, height - 2 - 8)));

    // The chevron's tip, with arms reaching 4 pixels to each side. An ordinary box 100 wide and 24
    // high has its tip at x 85, y 14, and its arms start at x 81 and 89, y 10.
    const float right = (float) (width - offset);
    const float middle = (float) height * 0.5f;
    juce::Path chevron;
    chevron.startNewSubPath (right - 4.0f, middle - 2.0f);
    chevron.lineTo (right, middle + 2.0f);
    chevron.lineTo (right + 4.0f, middle - 2.0f);
    g.setColour (enabled ? token (Token::controlDropdownMark) : token (Token::textDisabled));
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return type::font (type::style::value);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    const auto geometry = comboGeometry (box);
    // An ordinary box 100 wide puts the label at x 8 with a width of 100 - 34 = 66. The pixel left
    // at the top and bottom keeps it off the outline.
    label.setBounds (geometry.textX, 1, box.getWidth() - geometry.textWidthReduction, box.getHeight() - 2);

    // The font is stored in the label itself, and drawLabel gets it back through getLabelFont.
    if (isHeaderChoice (box))
        label.setFont (type::font (type::style::label));
    else if (isCompactChoice (box))
        label.setFont (type::fontFromSpec (type::textStyleSpec (6), type::typefaceFor (type::FontFace::semibold)));
    else
        label.setFont (getComboBoxFont (box));

    label.setJustificationType (box.getJustificationType());
}

void LookAndFeel::drawLabel (juce::Graphics& g, juce::Label& label)
{
    g.fillAll (label.findColour (juce::Label::backgroundColourId));

    // While a label is being edited its text editor shows the text, so only the background and
    // outline are drawn here.
    if (! label.isBeingEdited())
    {
        const float alpha = label.isEnabled() ? 1.0f : 0.5f;
        const auto labelFont = getLabelFont (label);
        const auto textArea = label.getBorderSize().subtractedFrom (label.getLocalBounds());
        // As many whole lines as fit, and at least one: an area 40 pixels high with a 16-pixel
        // font allows two, and an area lower than the font still gets its text.
        const int maxLines = juce::jmax (1, (int) std::floor ((float) textArea.getHeight() / labelFont.getHeight()));

        g.setColour (label.findColour (juce::Label::textColourId).withMultipliedAlpha (alpha));
        g.setFont (labelFont);
        g.drawFittedText (label.getText().toUpperCase(), textArea, label.getJustificationType(), maxLines,
                          label.getMinimumHorizontalScale());
        g.setColour (label.findColour (juce::Label::outlineColourId).withMultipliedAlpha (alpha));
    }
    else if (label.isEnabled())
    {
        g.setColour (label.findColour (juce::Label::outlineColourId));
    }

    g.drawRect (label.getLocalBounds());
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}

juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return type::font (type::style::value);
}
} // namespace quarlow::ui
