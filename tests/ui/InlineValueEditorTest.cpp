/*
 * Tests the text field that opens over a control for typing a value, first alone and then inside a
 * slot that manages its lifetime. Alone, it must take its bounds and style from a config and
 * report its result through a commit or a cancel callback. With the slot the concern is order:
 * Return is handled on a later message, the owner closes the editor from within the commit, and a
 * second editor may have opened in between. Tickets tell a late commit from a current one, and a
 * closed editor has to outlive the handler that is still running in it.
 */
#include "ValueControlTestSupport.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/InlineValueEditor.h"
#include "tessik/widgets/InlineValueEditorSlot.h"
#include "tessik/widgets/TextEditorStyle.h"

namespace
{
using namespace tessik::widgets;
using quarlow::test::deliverEditorMessages;
using quarlow::test::pressKey;

const juce::Colour textPrimary (247, 245, 221);
const juce::Colour accentPrimary (200, 245, 0);

// Records what the callbacks reported. It is held by reference in the config, so it has to be
// declared before the editor and outlive it.
struct Outcome
{
    juce::StringArray commits;
    int cancels = 0;
};

inline_value_editor::Config configFor (Outcome& outcome, juce::String text)
{
    inline_value_editor::Config config;
    config.text = std::move (text);
    config.commit = [&outcome] (const juce::String& t) { outcome.commits.add (t); };
    config.cancel = [&outcome] { ++outcome.cancels; };
    return config;
}

TEST (InlineValueEditor, OpensAsAStyledSelectedChildAtTheBounds)
{
    juce::Component owner;
    owner.setSize (200, 60);
    Outcome outcome;
    auto editor = inline_value_editor::begin (owner, { 10, 20, 120, 24 }, configFor (outcome, "440 Hz"));

    EXPECT_EQ (editor->getParentComponent(), &owner);
    EXPECT_TRUE (editor->isVisible());
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (10, 20, 120, 24));
    EXPECT_EQ (editor->getText(), "440 Hz");
    // The whole text is selected on opening ("440 Hz" has 6 characters), so the first key typed
    // replaces the old value.
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 6));
    EXPECT_FALSE (editor->isMultiLine());
    EXPECT_EQ (editor->getBorder(), juce::BorderSize<int> (1, 8, 1, 8));
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centred);
    EXPECT_EQ (editor->getLeftIndent(), 0);
    EXPECT_EQ (editor->getTopIndent(), 0);
    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), textPrimary);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightColourId), accentPrimary.withAlpha (0.35f));
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colour (34, 62, 68)); // control.value
    // Opening and styling set the text and colours, and none of that may count as an edit.
    EXPECT_TRUE (outcome.commits.isEmpty());

    // Whoever owns the pointer owns the field: destroying it also takes it out of the parent's
    // list of children.
    editor.reset();
    EXPECT_EQ (owner.getNumChildComponents(), 0);
}

TEST (InlineValueEditor, ATextColourAloneColoursCaretAndSelectionButLeavesTheFrame)
{
    juce::Component owner;
    Outcome outcome;
    auto config = configFor (outcome, "1");
    // No other colour is given, so the caret and the selected text must follow this one while
    // outline and background keep their defaults.
    config.textColour.set (juce::Colours::orange);
    config.justification = juce::Justification::centredLeft;
    config.border = juce::BorderSize<int> (0);
    config.indentLeft = 8;
    config.font = tessik::type::font (6);
    auto editor = inline_value_editor::begin (owner, { 0, 0, 80, 20 }, std::move (config));

    EXPECT_EQ (editor->findColour (juce::TextEditor::textColourId), juce::Colours::orange);
    EXPECT_EQ (editor->findColour (juce::TextEditor::highlightedTextColourId), juce::Colours::orange);
    EXPECT_EQ (editor->findColour (juce::CaretComponent::caretColourId), juce::Colours::orange);
    // The expected outline colours come from a second field styled the same way, so this test does
    // not repeat their values.
    juce::TextEditor styled;
    styleTextEditor (styled, 2);
    for (auto id : { juce::TextEditor::outlineColourId, juce::TextEditor::focusedOutlineColourId })
        EXPECT_EQ (editor->findColour (id), styled.findColour (id));
    EXPECT_EQ (editor->findColour (juce::TextEditor::backgroundColourId), juce::Colour (34, 62, 68));
    EXPECT_EQ (editor->getJustificationType(), juce::Justification::centredLeft);
    EXPECT_EQ (editor->getBorder(), juce::BorderSize<int> (0));
    EXPECT_EQ (editor->getLeftIndent(), 8);
    EXPECT_FLOAT_EQ (editor->getFont().getHeight(), 13.0f);
}

// Each row opens a new editor with "0.50" and finishes it in one way. Return and loss of focus
// commit whatever text is there, even if it was not changed; Escape reports one cancel and no
// commit, so "2k" typed before it is dropped.
TEST (InlineValueEditor, ReturnCommitsTheTextEscapeCancelsFocusLossCommits)
{
    struct Row
    {
        const char* typed; // nullptr: leave the text as it was
        int key;           // 0: focus loss instead of a key
        const char* expectedCommit; // nullptr: no commit
        int expectedCancels;
    };
    const Row rows[] = {
        { nullptr, juce::KeyPress::returnKey, "0.50", 0 }, // unchanged text still commits
        { "2k", juce::KeyPress::returnKey, "2k", 0 },
        { "2k", juce::KeyPress::escapeKey, nullptr, 1 },   // Escape never commits, even after typing
        { "-3 dB", 0, "-3 dB", 0 },                        // clicking elsewhere commits
    };

    for (const auto& row : rows)
    {
        juce::Component owner;
        Outcome outcome;
        auto editor = inline_value_editor::begin (owner, { 0, 0, 80, 20 }, configFor (outcome, "0.50"));
        // Replaces the text without a change notification, leaving the key or the focus loss as
        // the one event under test.
        if (row.typed != nullptr)
            editor->setText (row.typed, false);

        if (row.key != 0)
            pressKey (*editor, row.key);
        else
            static_cast<juce::Component&> (*editor).focusLost (juce::Component::focusChangedDirectly);
        // The field posts its Return, Escape and focus loss as messages, so nothing has reached
        // the callbacks until they are delivered.
        deliverEditorMessages();

        if (row.expectedCommit != nullptr)
            EXPECT_EQ (outcome.commits, juce::StringArray (row.expectedCommit)) << row.key;
        else
            EXPECT_TRUE (outcome.commits.isEmpty()) << row.key;
        EXPECT_EQ (outcome.cancels, row.expectedCancels) << row.key;
    }
}

// An owner that, like every control of the library, closes its editor inside the commit.
struct SlotOwner : juce::Component
{
    // As a member of the derived class the slot is destroyed before the Component base, so an open
    // editor goes while its parent is still a working component.
    InlineValueEditorSlot slot;
    juce::StringArray accepted;
    int stale = 0;
    bool editorAliveAfterClose = false;

    void open (const juce::String& text)
    {
        // The ticket is taken before the config is built, since the commit captures it by value
        // and compares it later with the slot's current one.
        const int ticket = slot.nextTicket();
        inline_value_editor::Config config;
        config.text = text;
        config.commit = [this, ticket] (const juce::String& t)
        {
            // A commit from an editor that has since been replaced is counted and dropped; closing
            // the slot here would shut the newer editor instead.
            if (! slot.isCurrent (ticket))
            {
                ++stale;
                return;
            }
            // A safe pointer becomes null if the editor is deleted, so the test can see whether
            // close destroyed it at once or only put it aside.
            juce::Component::SafePointer<juce::TextEditor> running (slot.get());
            slot.close();
            editorAliveAfterClose = running != nullptr;
            // Recorded after the close, as a control would apply the value once its editor is out
            // of the way. The text is still valid because the commit receives it as a string of
            // its own.
            accepted.add (t);
        };
        slot.open (inline_value_editor::begin (*this, { 0, 0, 80, 20 }, std::move (config)));
    }
};

TEST (InlineValueEditor, ClosingInsideTheCommitRetiresTheEditorUntilItsHandlerHasReturned)
{
    SlotOwner owner;
    owner.open ("1");
    // Follows the editor after the slot has let go of it, and turns null when it is finally
    // destroyed.
    juce::Component::SafePointer<juce::TextEditor> editor (owner.slot.get());

    pressKey (*editor, juce::KeyPress::returnKey);
    // The Return message runs the commit, which closes; the editor must outlive that handler.
    ASSERT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return owner.accepted.size() == 1; }));
    EXPECT_TRUE (owner.editorAliveAfterClose) << "destroyed inside its own callback";
    // From the outside the editor is gone at once: the slot is closed and the owner has no child,
    // even if the object still exists for a moment.
    EXPECT_FALSE (owner.slot.isOpen());
    EXPECT_EQ (owner.getNumChildComponents(), 0);

    // A late focus loss of the retired editor is not a second commit.
    if (editor != nullptr)
        static_cast<juce::Component&> (*editor).focusLost (juce::Component::focusChangedDirectly);
    deliverEditorMessages();
    // Still one entry, so neither the late focus loss nor the delivery of the remaining messages
    // committed the text again.
    EXPECT_EQ (owner.accepted, juce::StringArray ("1"));
    EXPECT_EQ (editor.getComponent(), nullptr) << "the retired editor is destroyed on a later message";
}

TEST (InlineValueEditor, OpeningASecondEditorRetiresTheFirstAndIgnoresItsLateCommit)
{
    SlotOwner owner;
    owner.open ("1");
    auto* first = owner.slot.get();
    // The key press is only queued here. The second editor opens before the messages run, so the
    // first one's commit arrives with an old ticket, giving one stale call and nothing accepted.
    pressKey (*first, juce::KeyPress::returnKey); // queued for the first editor
    owner.open ("2");
    deliverEditorMessages();

    EXPECT_TRUE (owner.accepted.isEmpty());
    EXPECT_EQ (owner.stale, 1);
    ASSERT_TRUE (owner.slot.isOpen());
    EXPECT_EQ (owner.slot.get()->getText(), "2");
    // A count of two would mean that the first editor was still lying under the second.
    EXPECT_EQ (owner.getNumChildComponents(), 1);
}
} // namespace
