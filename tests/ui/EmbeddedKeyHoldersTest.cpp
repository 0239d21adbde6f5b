// What may hold the keyboard in an editor inside a host's window: a text field and whatever lies
// in an open dialog, never a button, a page or the editor around them.
#include "ui/hosting/EmbeddedKeyHolders.h"
#include "tessik/widgets/FloatingPanel.h"

#include <gtest/gtest.h>

namespace
{
using quarlow::ui::hosting::mayHoldKeysWhenEmbedded;

// The same dialog button is asked about three times, before the dialog opens, while it is open and
// after it is dismissed, so the answer has to follow the dialog's state and not the kind of
// component.
TEST (EmbeddedKeyHolders, FieldsAndWhatIsInAnOpenDialogHoldTheKeysNothingElse)
{
    juce::Component editor, page;
    juce::TextEditor field;
    juce::TextButton button ("Browse"), dialogButton ("Discard");
    tessik::widgets::FloatingPanel dialog;
    juce::Component dialogContent;
    editor.setSize (400, 300);
    editor.addAndMakeVisible (page);
    page.addAndMakeVisible (field);
    page.addAndMakeVisible (button);
    // addChildComponent leaves the dialog hidden, unlike addAndMakeVisible, so the first round of
    // checks meets it closed.
    editor.addChildComponent (dialog);
    dialog.setContent (&dialogContent);
    dialogContent.addAndMakeVisible (dialogButton);

    struct Case
    {
        const char* what;
        juce::Component* component;
        bool holds;
    };
    const auto check = [] (std::initializer_list<Case> cases)
    {
        for (const auto& c : cases)
            EXPECT_EQ (mayHoldKeysWhenEmbedded (*c.component), c.holds) << c.what;
    };
    // A juce::TextEditor holds child components of its own. The assertion ends the test here if
    // there is none, since getChildComponent (0) would then return null and check dereferences it.
    ASSERT_GT (field.getNumChildComponents(), 0);
    check ({ { "a text field", &field, true },
             { "a part of a text field", field.getChildComponent (0), true },
             { "a button", &button, false },
             { "a page", &page, false },
             { "the editor", &editor, false },
             { "a button of a dialog not open", &dialogButton, false } });

    dialog.show();
    check ({ { "a button of an open dialog", &dialogButton, true },
             { "the open dialog itself", &dialog, true },
             { "a button beside the open dialog", &button, false } });
    dialog.dismiss();
    EXPECT_FALSE (mayHoldKeysWhenEmbedded (dialogButton)) << "a button of a dialog closed again";
}
} // namespace
