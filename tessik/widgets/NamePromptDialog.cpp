/*
 * Builds the name prompt and takes it to one outcome. show moves the settings and callbacks into
 * the content, picks a height to suit the message and hands it to the dialog owner. Each edit of
 * the field enables or disables the confirm button. Return and the confirm button both lead to
 * confirm, Escape and the cancel button to cancel. An accepted name is trimmed, the panel is
 * dismissed, and only then is the name reported.
 */
#include "NamePromptDialog.h"
#include "DialogContent.h"
#include "DialogOwner.h"
#include "NamePromptLayout.h"
#include "TextEditorStyle.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

// A rounded button whose text takes the accent colour for variant 1 and the muted colour
// otherwise; being disabled overrides both.
class NamePromptChipButton : public juce::Button
{
public:
    NamePromptChipButton (const juce::String& label, int chip) : juce::Button (label), chipVariant (chip)
    {
        setButtonText (label);
        setTitle (label);
        setWantsKeyboardFocus (true);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setSize (104, 44);
    }

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto b = getLocalBounds().toFloat();
        g.setColour (tessik::theme::activeColour (ColourRole::surfaceRaised));
        g.fillRoundedRectangle (b, 4.0f);

        const bool focused = hasKeyboardFocus (true);
        const float line = focused ? 2.0f : 1.0f;
        g.setColour (tessik::theme::activeColour (focused ? ColourRole::borderFocus : ColourRole::borderSubtle));
        // A line is drawn centred on its path, so the outline is moved in by half its width: 1
        // pixel for the focused line of 2. Otherwise its outer half would be clipped.
        g.drawRoundedRectangle (b.reduced (line / 2.0f), 4.0f, line);

        // The hover and press tints go on before the text, so they do not dim it, and a pressed
        // button under the pointer gets both.
        if (isEnabled() && highlighted)
        {
            g.setColour (tessik::theme::activeColour (ColourRole::surfaceOverlay).withAlpha (0.24f));
            g.fillRoundedRectangle (b, 4.0f);
        }
        if (isEnabled() && down)
        {
            g.setColour (juce::Colours::black.withAlpha (0.18f));
            g.fillRoundedRectangle (b, 4.0f);
        }

        const auto colour = ! isEnabled() ? tessik::theme::activeColour (ColourRole::textDisabled)
                            : chipVariant == 1 ? tessik::theme::activeColour (ColourRole::accentPrimary)
                                               : tessik::theme::activeColour (ColourRole::textMuted);
        tessik::type::drawText (g, tessik::type::style::button, tessik::type::labelText (getButtonText()), getLocalBounds(), colour, juce::Justification::centred);
    }

private:
    const int chipVariant;
};

class NamePromptContent : public DialogContent, private juce::TextEditor::Listener
{
public:
    // The order matters: the base reads the title and message before c is moved from, and the
    // buttons then take their labels from config, not c. Members are initialised in the order they
    // are declared, so config must stay declared above the buttons.
    NamePromptContent (NamePromptDialog::Config c, std::function<void (juce::String)> acceptCb, std::function<void()> cancelCb)
        : DialogContent (c.title, c.message, std::move (cancelCb)),
          config (std::move (c)),
          onAccept (std::move (acceptCb)),
          confirmButton (config.confirmLabel, 1),
          cancelButton (config.cancelLabel, 0)
    {
        styleTextEditor (field, text_field::rename);
        // Set without a change notification, so the confirm button gets its first state from the
        // explicit refresh below.
        field.setText (config.initialText, false);
        field.setSelectAllWhenFocused (true);
        field.addListener (this);
        addAndMakeVisible (field);
        addAndMakeVisible (confirmButton);
        addAndMakeVisible (cancelButton);

        confirmButton.onClick = [this] { confirm(); };
        cancelButton.onClick = [this] { cancel(); };
        refreshConfirmEnabled();
    }

    ~NamePromptContent() override { field.removeListener (this); }

    // The field selects its whole text whenever it takes the focus: typing replaces the name.
    juce::Component& initialFocusTarget() { return field; }

    // Accepts the name; a blank one leaves the dialog open.
    void confirm() override
    {
        // Only the first outcome counts; a later Return or click does nothing.
        if (isResolved())
            return;
        const auto text = field.getText().trim();
        // Return in the field comes here even while the confirm button is disabled, so the blank
        // check is needed here too.
        if (text.isEmpty())
        {
            refreshConfirmEnabled();
            return;
        }
        // The dialog is marked as resolved before the panel goes. The callback and text are held
        // in locals, so nothing after dismissPanel needs a member, and the name is still reported
        // if onAccept has been cleared meanwhile.
        beginResolving();
        auto callback = std::move (onAccept);
        dismissPanel();
        if (callback)
            callback (text);
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // Handles Escape when a button has the focus; in the field the editor's own listener call
        // does so.
        if (key == juce::KeyPress::escapeKey)
        {
            cancel();
            return true;
        }
        return DialogContent::keyPressed (key);
    }

    void resized() override
    {
        // The message test must match the ones in paint and show, or the field would not line up
        // with the painted rows and the height.
        const auto parts = name_prompt_layout::layout (getLocalBounds(), config.message.isNotEmpty());
        field.setBounds (parts.field);
        confirmButton.setBounds (parts.confirm);
        cancelButton.setBounds (parts.cancel);
    }

    void paint (juce::Graphics& g) override
    {
        auto area = paintFrameAndTitle (g);
        if (config.message.isNotEmpty())
        {
            // The row and the space above it are cut to what remains below the title, so a
            // squeezed panel shortens the message row.
            area.removeFromTop (juce::jmin (area.getHeight(), 8));
            tessik::type::drawText (g, tessik::type::style::body, config.message, area.removeFromTop (juce::jmin (area.getHeight(), 24)),
                                    tessik::theme::activeColour (ColourRole::textMuted), juce::Justification::centredLeft);
        }
    }

private:
    // The cancel callback was handed to the base class; only the accept callback is held here.
    void forgetCallbacks() override { onAccept = nullptr; }
    void refreshConfirmEnabled() { confirmButton.setEnabled (field.getText().trim().isNotEmpty()); }

    void textEditorTextChanged (juce::TextEditor&) override { refreshConfirmEnabled(); }
    void textEditorReturnKeyPressed (juce::TextEditor&) override { confirm(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { cancel(); }

    NamePromptDialog::Config config;
    std::function<void (juce::String)> onAccept;
    juce::TextEditor field;
    NamePromptChipButton confirmButton;
    NamePromptChipButton cancelButton;
};

using NamePromptOwner = DialogOwner<NamePromptContent>;
} // namespace

namespace NamePromptDialog
{
void show (juce::Component& parent, Config config, std::function<void (juce::String)> onAccept, std::function<void()> onCancel)
{
    // The title and the height are taken before config is moved into the content, which leaves its
    // strings unspecified.
    const auto panelTitle = config.panelTitle;
    const int height = name_prompt_layout::contentHeight (config.message.isNotEmpty());
    auto content = std::make_unique<NamePromptContent> (std::move (config), std::move (onAccept), std::move (onCancel));
    NamePromptOwner::open (parent, std::move (content), 420, height, panelTitle);
}

int numOpen()
{
    return (int) NamePromptOwner::openDialogs().size();
}
} // namespace NamePromptDialog
} // namespace tessik::widgets
