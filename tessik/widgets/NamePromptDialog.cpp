#include "NamePromptDialog.h"
#include "DialogOwner.h"
#include "TextEditorStyle.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

juce::Colour role (ColourRole r)
{
    return tessik::theme::activeTheme().colour (r);
}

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
        g.setColour (role (ColourRole::surfaceRaised));
        g.fillRoundedRectangle (b, 4.0f);

        const bool focused = hasKeyboardFocus (true);
        const float line = focused ? 2.0f : 1.0f;
        g.setColour (role (focused ? ColourRole::borderFocus : ColourRole::borderSubtle));
        g.drawRoundedRectangle (b.reduced (line / 2.0f), 4.0f, line);

        if (isEnabled() && highlighted)
        {
            g.setColour (role (ColourRole::surfaceOverlay).withAlpha (0.24f));
            g.fillRoundedRectangle (b, 4.0f);
        }
        if (isEnabled() && down)
        {
            g.setColour (juce::Colours::black.withAlpha (0.18f));
            g.fillRoundedRectangle (b, 4.0f);
        }

        const auto colour = ! isEnabled() ? role (ColourRole::textDisabled)
                            : chipVariant == 1 ? role (ColourRole::accentPrimary)
                                               : role (ColourRole::textMuted);
        tessik::type::drawText (g, 9, getButtonText(), getLocalBounds(), colour, juce::Justification::centred);
    }

private:
    const int chipVariant;
};

class NamePromptContent : public juce::Component, private juce::TextEditor::Listener
{
public:
    NamePromptContent (NamePromptDialog::Config c, std::function<void (juce::String)> acceptCb, std::function<void()> cancelCb)
        : config (std::move (c)),
          onAccept (std::move (acceptCb)),
          onCancel (std::move (cancelCb)),
          confirmButton (config.confirmLabel, 1),
          cancelButton (config.cancelLabel, 0)
    {
        setWantsKeyboardFocus (true);
        setInterceptsMouseClicks (true, true);
        setOpaque (false);
        setTitle (config.title);
        setDescription (config.message);

        styleTextEditor (field, 1);
        field.setText (config.initialText, false);
        field.setSelectAllWhenFocused (true);
        field.addListener (this);
        addAndMakeVisible (field);
        addAndMakeVisible (confirmButton);
        addAndMakeVisible (cancelButton);

        confirmButton.onClick = [this] { accept(); };
        cancelButton.onClick = [this] { cancel(); };
        refreshConfirmEnabled();
    }

    ~NamePromptContent() override { field.removeListener (this); }

    void setPanel (FloatingPanel* p) { panel = p; }
    bool isResolved() const noexcept { return resolved; }

    void abandon()
    {
        resolved = true;
        onAccept = nullptr;
        onCancel = nullptr;
    }

    void focusInitialControl()
    {
        if (field.isShowing())
            field.grabKeyboardFocus();
        field.selectAll();
    }

    void accept()
    {
        if (resolved)
            return;
        const auto text = field.getText().trim();
        if (text.isEmpty())
        {
            refreshConfirmEnabled();
            return;
        }
        resolved = true;
        auto callback = std::move (onAccept);
        dismissPanel();
        if (callback)
            callback (text);
    }

    void cancel()
    {
        if (resolved)
            return;
        resolved = true;
        auto callback = std::move (onCancel);
        dismissPanel();
        if (callback)
            callback();
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        if (key == juce::KeyPress::returnKey)
        {
            accept();
            return true;
        }
        if (key == juce::KeyPress::escapeKey)
        {
            cancel();
            return true;
        }
        return false;
    }

    juce::Rectangle<int> inner() const
    {
        return { 16, 16, juce::jmax (0, getWidth() - 32), juce::jmax (0, getHeight() - 32) };
    }

    void resized() override
    {
        auto area = inner();
        const int W = area.getWidth();
        auto buttons = area.removeFromBottom (juce::jmin (area.getHeight(), 44));
        auto top = inner();
        top.removeFromTop (juce::jmin (top.getHeight(), 32));
        if (config.message.isNotEmpty())
            top.removeFromTop (juce::jmin (top.getHeight(), 24));
        top.removeFromTop (juce::jmin (top.getHeight(), 12));
        field.setBounds (top.withHeight (juce::jmin (top.getHeight(), 48)));

        confirmButton.setBounds (buttons.removeFromRight (juce::jmin (W, 104)));
        buttons.removeFromRight (juce::jmin (8, buttons.getWidth()));
        cancelButton.setBounds (buttons.removeFromRight (juce::jmin (104, buttons.getWidth())));
    }

    void paint (juce::Graphics& g) override
    {
        tessik::theme::paintFrameRect (g, getLocalBounds(), role (ColourRole::surfaceRaised), role (ColourRole::borderSubtle), 8.0f, 1.0f);
        auto area = inner();
        tessik::type::drawText (g, 1, config.title, area.removeFromTop (juce::jmin (area.getHeight(), 24)), role (ColourRole::textPrimary),
                                juce::Justification::centredLeft);
        if (config.message.isNotEmpty())
        {
            area.removeFromTop (juce::jmin (area.getHeight(), 8));
            tessik::type::drawText (g, 4, config.message, area.removeFromTop (juce::jmin (area.getHeight(), 24)),
                                    role (ColourRole::textMuted), juce::Justification::centredLeft);
        }
    }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return std::make_unique<juce::AccessibilityHandler> (*this, juce::AccessibilityRole::dialogWindow,
                                                             juce::AccessibilityActions()
                                                                 .addAction (juce::AccessibilityActionType::press, [this] { accept(); })
                                                                 .addAction (juce::AccessibilityActionType::toggle, [this] { cancel(); }));
    }

private:
    void refreshConfirmEnabled() { confirmButton.setEnabled (field.getText().trim().isNotEmpty()); }

    void textEditorTextChanged (juce::TextEditor&) override { refreshConfirmEnabled(); }
    void textEditorReturnKeyPressed (juce::TextEditor&) override { accept(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { cancel(); }

    void dismissPanel()
    {
        if (auto* p = panel)
            p->dismiss();
    }

    NamePromptDialog::Config config;
    std::function<void (juce::String)> onAccept;
    std::function<void()> onCancel;
    juce::TextEditor field;
    NamePromptChipButton confirmButton;
    NamePromptChipButton cancelButton;
    FloatingPanel* panel = nullptr;
    bool resolved = false;
};

using NamePromptOwner = DialogOwner<NamePromptContent>;
} // namespace

namespace NamePromptDialog
{
void show (juce::Component& parent, Config config, std::function<void (juce::String)> onAccept, std::function<void()> onCancel)
{
    const auto panelTitle = config.panelTitle;
    auto content = std::make_unique<NamePromptContent> (std::move (config), std::move (onAccept), std::move (onCancel));
    NamePromptOwner::open (parent, std::move (content), 420, 180, panelTitle);
}

int numOpen()
{
    return (int) NamePromptOwner::openDialogs().size();
}
} // namespace NamePromptDialog
} // namespace tessik::widgets
