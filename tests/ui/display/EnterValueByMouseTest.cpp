// "Enter value..." picked from a control's menu with the mouse, through the display server: the
// typing it opens takes the keys at once, as it does when the item is picked with the keys. The
// menu's own window held the system's focus while the item ran. Skipped without a display.
#include "ui/display/EditorUnderInput.h"

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesUntil;

class EnterValueByMouse : public quarlow::test::EditorUnderInput
{
};

TEST_F (EnterValueByMouse, TheTypingItOpensTakesTheKeysInKnobsAndFields)
{
    struct Case
    {
        const char* id;
        const char* typed;
        float expected;
    };
    const Case cases[] = {
        { "filterCutoff", "800", 800.0f }, // a knob
        { "ampAttack", "300ms", 0.3f },    // a scrub field
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.id);
        juce::Component* control = showingKnobFor (c.id);
        std::function<juce::TextEditor*()> typing;
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (control))
            typing = [knob] { return knob->getInlineEditor(); };
        else if (auto* field = showingFieldFor (c.id))
        {
            control = field;
            typing = [field] { return field->getInlineEditor(); };
        }
        ASSERT_NE (control, nullptr);

        input.click (DisplayServerInput::centreOf (*control), 3);
        ASSERT_TRUE (clickMenuItem ("Enter value..."));
        ASSERT_TRUE (pumpMessagesUntil ([&] { return typing() != nullptr; })) << "the item opened no typing";
        ASSERT_TRUE (readyToType()) << "the typing never took the keys";

        input.type (c.typed);
        input.key (juce::KeyPress::returnKey);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return typing() == nullptr; })) << "Return left the typing open";
        EXPECT_NEAR (plain (c.id), c.expected, c.expected * 1.0e-3f);
        restPointer();
    }
}
} // namespace
