/*
 * Builds the content of a confirmation dialog and hands it to a DialogOwner, which shows it in a
 * panel over the parent and owns it from then on. Button clicks and Return lead to confirm,
 * alternative or cancel; the resolved flag in DialogContent lets just the first of them act, and
 * that one takes its callback out of the content before dismissing the panel. resized and paint
 * divide the same inner area separately, so the heights they set aside for the button and checkbox
 * rows must be changed together.
 */
#include "ConfirmDialog.h"
#include "CommandButton.h"
#include "DialogContent.h"
#include "DialogOwner.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

#include <cmath>

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

// A dialog button: the command button look with its label in the chip variant's colour.
class ConfirmChipButton : public CommandButton
{
public:
    // Chip 2 also selects the destructive surface of the base; the other chips share variant 0 and
    // differ in label colour alone.
    ConfirmChipButton (const juce::String& label, int chip) : CommandButton (label, chip == 2 ? 2 : 0), chipVariant (chip)
    {
        setSize (104, 44);
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        // The base must paint first: its surface would otherwise cover the chip-coloured label
        // drawn below.
        CommandButton::paintButton (g, highlighted, down);
        const auto colour = ! isEnabled()      ? tessik::theme::activeColour (ColourRole::textDisabled)
                            : chipVariant == 1 ? tessik::theme::activeColour (ColourRole::accentPrimary)
                            : chipVariant == 2 ? tessik::theme::activeColour (ColourRole::semanticError)
                                               : tessik::theme::activeColour (ColourRole::textMuted);
        g.setFont (tessik::type::font (tessik::type::style::button));
        g.setColour (colour);
        g.drawFittedText (tessik::type::labelText (getButtonText()), getLocalBounds(), juce::Justification::centred, 1);
    }

    // Fixed for the button's life: setVariant changes the base's variant but not this label
    // colour.
    const int chipVariant;
};

// A toggle button drawn as a 16 px box with a caption beside it, both at the left edge and centred
// vertically. JUCE flips the state on a click; painting just reads it.
class DialogCheckbox : public juce::Button
{
public:
    explicit DialogCheckbox (const juce::String& label) : juce::Button (label)
    {
        setButtonText (label);
        setTitle (label);
        setTooltip (label);
        setClickingTogglesState (true);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setWantsKeyboardFocus (true);
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto b = getLocalBounds();
        const float centre = (float) b.getY() + (float) b.getHeight() / 2.0f;
        const int labelWidth = (int) std::ceil (tessik::type::font (tessik::type::style::caption).getStringWidthFloat (getButtonText()));
        // The box takes 16 px and the gap 8 px, hence 24 beside the label. The block never grows
        // wider than the button.
        const int block = juce::jmax (0, juce::jmin (labelWidth + 24, b.getWidth()));
        const float left = (float) b.getX();
        const bool focused = hasKeyboardFocus (false);

        if (highlighted || down || focused)
        {
            const juce::Rectangle<float> wash (left - 4.0f, centre - 16.0f, (float) block + 8.0f, 32.0f);
            // One wash serves three states, and the strongest wins: pressed, then hovered, then
            // merely focused.
            g.setColour (tessik::theme::activeColour (ColourRole::surfacePanel).withAlpha (down ? 0.55f : highlighted ? 0.42f : 0.28f));
            g.fillRoundedRectangle (wash, 4.0f);
            tessik::theme::paintFocusRingIfFocused (g, wash, *this, 0, 4.0f);
        }

        // In less than 16 px the box keeps its size and is centred on the block: a 10 px block
        // moves it 3 px to the left.
        const float boxX = left - (block < 16 ? (float) (16 - block) / 2.0f : 0.0f);
        const float boxY = centre - 8.0f;
        const bool on = getToggleState();
        const auto outline = ! isEnabled() ? tessik::theme::activeColour (ColourRole::textDisabled)
                             : on          ? tessik::theme::activeColour (ColourRole::accentPrimary)
                                           : tessik::theme::activeColour (ColourRole::borderSubtle);
        if (on)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::accentPrimary).withAlpha (0.18f));
            g.fillRoundedRectangle (boxX, boxY, 16.0f, 16.0f, 2.0f);
        }
        g.setColour (outline);
        // The half-pixel inset keeps the 1 px outline inside the 16 px square and on whole pixels.
        g.drawRoundedRectangle (boxX + 0.5f, boxY + 0.5f, 15.0f, 15.0f, 2.0f, 1.0f);
        if (on)
        {
            juce::Path tick;
            tick.startNewSubPath (boxX + 3.5f, centre);
            tick.lineTo (boxX + 7.0f, centre + 4.0f);
            tick.lineTo (boxX + 12.5f, centre - 4.0f);
            g.strokePath (tick, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        }

        const int textX = b.getX() + juce::jmin (block, 16);
        // The gap gives way after the label does: an 80 px block leaves 8 px of gap and 56 px of
        // label, a 20 px block 4 px of gap and no label.
        const int gap = juce::jmin (8, juce::jmax (0, block - 16));
        const juce::Rectangle<int> labelArea (textX + gap, (int) (centre - 12.0f), juce::jmax (0, block - 16 - gap), 24);
        tessik::type::drawText (g, tessik::type::style::caption, tessik::type::labelText (getButtonText()), labelArea, tessik::theme::activeColour (isEnabled() ? ColourRole::textMuted : ColourRole::textDisabled),
                                juce::Justification::centredLeft);
    }
};

// The text's width plus 32 px, but at least 104: a 60 px label gives 104, a 90 px label 122. An
// empty label gives 0, so an absent button takes no width in the row.
int buttonWidth (const juce::String& label)
{
    if (label.isEmpty())
        return 0;
    return juce::jmax (104, (int) std::ceil (tessik::type::font (tessik::type::style::button).getStringWidthFloat (label)) + 32);
}

class ConfirmDialogContent : public DialogContent
{
public:
    // The base reads the title and message while c is still whole; config then takes c over. The
    // buttons and the checkbox therefore read config, which must stay declared before them.
    ConfirmDialogContent (ConfirmDialog::Config c, std::function<void()> confirmCb, std::function<void()> cancelCb,
                          std::function<void()> alternativeCb)
        : DialogContent (c.title, c.message, std::move (cancelCb)),
          config (std::move (c)),
          onConfirm (std::move (confirmCb)),
          onAlternative (std::move (alternativeCb)),
          confirmButton (config.confirmLabel, config.kind == 1 ? 2 : 1),
          alternativeButton (config.alternativeLabel, 1),
          cancelButton (config.cancelLabel, 0),
          checkbox (config.checkboxText)
    {
        addAndMakeVisible (confirmButton);
        // Added hidden, then shown only if it has a label; the cancel button and the checkbox are
        // treated the same way.
        addChildComponent (alternativeButton);
        alternativeButton.setVisible (config.alternativeLabel.isNotEmpty());
        addChildComponent (cancelButton);
        cancelButton.setVisible (config.cancelLabel.isNotEmpty());
        addChildComponent (checkbox);
        checkbox.setVisible (config.checkboxText.isNotEmpty());
        checkbox.setToggleState (config.checkboxInitiallyOn, juce::dontSendNotification);

        confirmButton.onClick = [this] { confirm(); };
        alternativeButton.onClick = [this] { alternative(); };
        cancelButton.onClick = [this] { cancel(); };
    }

    // The safe answer has the focus: Return or Space right after opening loses nothing. A notice
    // has only its one answer.
    juce::Component& initialFocusTarget()
    {
        return config.cancelLabel.isNotEmpty() ? static_cast<juce::Component&> (cancelButton) : confirmButton;
    }

    // Each outcome may delete this content (through the panel's dismissal): nothing touches a
    // member after the dismissal.
    void confirm() override
    {
        if (! beginResolving())
            return;
        // Moved to a local so that it can still run once this content is gone, or after abandon()
        // has cleared the members.
        auto callback = std::move (onConfirm);
        // The checkbox callback may close the parent, and this dialog with it.
        juce::Component::SafePointer<juce::Component> self (this);
        // Called through a copy: the function stays alive even if its own call deletes this
        // content and config with it.
        if (auto checkboxResult = config.onCheckboxResult; config.checkboxText.isNotEmpty() && checkboxResult)
            checkboxResult (checkbox.getToggleState());
        // If the checkbox callback has already removed the dialog, there is no panel left to
        // dismiss, but the confirm callback still runs.
        if (self != nullptr)
            dismissPanel();
        if (callback)
            callback();
    }

    void alternative() { resolveWith (onAlternative); }

    // Rows are taken from the bottom up: 44 px of buttons, then, if there is a checkbox, an 8 px
    // gap and its 44 px. In a content 252 px high the buttons lie at y 192 to 236 and the checkbox
    // at 140 to 184.
    void resized() override
    {
        auto area = inner();
        auto buttons = area.removeFromBottom (juce::jmin (area.getHeight(), 44));
        if (config.checkboxText.isNotEmpty())
        {
            area.removeFromBottom (juce::jmin (area.getHeight(), 8));
            checkbox.setBounds (area.removeFromBottom (juce::jmin (area.getHeight(), 44)));
        }
        else
        {
            checkbox.setBounds ({});
        }

        // Fills the row from the right: confirm, alternative, cancel. With 388 px and three 104 px
        // buttons they start at x 300, 188 and 76. When the room runs out, the buttons placed last
        // shrink first.
        auto place = [&buttons] (juce::Component& button, int width)
        {
            button.setBounds (buttons.removeFromRight (juce::jmin (width, buttons.getWidth())));
        };
        auto gap = [&buttons] { buttons.removeFromRight (juce::jmin (8, buttons.getWidth())); };

        place (confirmButton, buttonWidth (config.confirmLabel));
        gap();
        if (config.alternativeLabel.isNotEmpty())
        {
            place (alternativeButton, buttonWidth (config.alternativeLabel));
            gap();
        }
        place (cancelButton, buttonWidth (config.cancelLabel));
    }

    void paint (juce::Graphics& g) override
    {
        auto area = paintFrameAndTitle (g);
        const int W = area.getWidth();
        area.removeFromTop (juce::jmin (area.getHeight(), 8));

        // Keeps the message clear of the rows placed by resized: 56 is the 44 px button row plus
        // 12 px of air, 52 the checkbox row with its 8 px gap. A content 252 px high has 188 px
        // here, so 80 px remain for the message with a checkbox; without one the 132 px left are
        // capped at 120.
        int rest = area.getHeight();
        rest -= juce::jmin (rest, 56);
        if (config.checkboxText.isNotEmpty())
            rest -= juce::jmin (rest, 52);
        auto message = area.withHeight (juce::jmin (rest, 120));

        if (config.kind == 1)
        {
            const int iconWidth = juce::jmin (W, 22);
            const float cx = (float) area.getX() + (float) iconWidth / 2.0f;
            const float y = (float) message.getY() + 12.0f;
            juce::Path triangle;
            triangle.addTriangle (cx, y - 7.0f, cx + 7.7f, y + 7.0f, cx - 7.7f, y + 7.0f);
            g.setColour (tessik::theme::activeColour (ColourRole::semanticWarn));
            g.fillPath (triangle);
            g.setColour (tessik::theme::activeColour (ColourRole::surfaceRaised));
            g.setFont (tessik::type::font (tessik::type::style::captionCompact));
            g.drawFittedText ("!", (int) (cx - 4.0f), (int) (y - 5.0f), 8, 10, juce::Justification::centred, 1);
            // Taken off after the sign is drawn, so that the text starts to its right on every
            // line.
            message.removeFromLeft (iconWidth);
        }

        g.setColour (tessik::theme::activeColour (ColourRole::textPrimary));
        g.setFont (tessik::type::font (tessik::type::style::body));
        // At most five lines, and a minimum scale of 1 means that the letters are not squeezed to
        // fit more in.
        g.drawFittedText (config.message, message, juce::Justification::topLeft, 5, 1.0f);
    }

    ConfirmChipButton& getConfirmButton() noexcept { return confirmButton; }

private:
    // abandon() drops the cancel callback itself; these three are the ones it cannot reach. Any
    // callback added to this class must be cleared here too.
    void forgetCallbacks() override
    {
        onConfirm = onAlternative = nullptr;
        config.onCheckboxResult = nullptr;
    }

    ConfirmDialog::Config config;
    std::function<void()> onConfirm, onAlternative;
    ConfirmChipButton confirmButton;
    ConfirmChipButton alternativeButton;
    ConfirmChipButton cancelButton;
    DialogCheckbox checkbox;
};

using ConfirmDialogOwner = DialogOwner<ConfirmDialogContent>;
} // namespace

namespace ConfirmDialog
{
void show (juce::Component& parent, Config config, std::function<void()> onConfirm, std::function<void()> onCancel,
           std::function<void()> onAlternative)
{
    // The callbacks move into the content, so they live as long as the dialog does. The caller
    // gets no handle to it, since the owner deletes itself.
    auto content = std::make_unique<ConfirmDialogContent> (std::move (config), std::move (onConfirm), std::move (onCancel),
                                                           std::move (onAlternative));
    ConfirmDialogOwner::open (parent, std::move (content), 420, 252, "Confirmation dialog");
}

int numOpen()
{
    // The list belongs to the DialogOwner of this content type, so it spans all parents but leaves
    // out other kinds of dialog. An owner enters it on construction and leaves it on destruction.
    return (int) ConfirmDialogOwner::openDialogs().size();
}
} // namespace ConfirmDialog
} // namespace tessik::widgets
