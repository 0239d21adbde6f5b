// Tab from the keyboard over every page: each control the focus reaches looks different on the
// screen while it has it (its ring is painted, and painted when the focus arrives, not only the
// next time something else repaints it). Skipped without a display.
#include "ui/display/EditorUnderInput.h"
#include "ui/display/LayoutAudit.h"
#include "ui/views/WorkspacePages.h"

namespace
{
using quarlow::test::DisplayServerInput;
using quarlow::test::pumpMessagesUntil;

class FocusRingOnScreen : public quarlow::test::EditorUnderInput
{
protected:
    juce::Rectangle<int> screenArea (const juce::Component& c, int grow = 0) const
    {
        return c.localAreaToGlobal (c.getLocalBounds().expanded (grow));
    }
};

TEST_F (FocusRingOnScreen, EveryTabStopOfEveryPageShowsItsFocusWhenItArrives)
{
    const auto editorArea = screenArea (*editor);
    // The pointer rests outside the editor: nothing under it lights up.
    input.moveTo ({ editorArea.getRight() + 20, editorArea.getBottom() + 20 });

    for (int index = 0; index < quarlow::ui::mainPageCount; ++index)
    {
        const auto page = static_cast<quarlow::ui::MainPage> (index);
        SCOPED_TRACE (quarlow::ui::views::pageDisplayName (page));
        editor->showPage (page);
        editor->getWorkspace()->focusCurrentPage();
        DisplayServerInput::settle();

        auto* first = juce::Component::getCurrentlyFocusedComponent();
        int stops = 0;
        for (int i = 0; i < 400; ++i)
        {
            const auto before = input.grab (editorArea);
            input.key (juce::KeyPress::tabKey);
            auto* focused = juce::Component::getCurrentlyFocusedComponent();
            if (focused == nullptr || focused == first)
                break;
            if (! editor->isParentOf (focused) || ! focused->isShowing())
                continue;
            ++stops;
            const auto area = screenArea (*focused, 2).getIntersection (editorArea);
            const auto without = before.getClippedImage (area - editorArea.getPosition());
            const bool shows = pumpMessagesUntil ([&] { return ! quarlow::test::imagesEqual (without, input.grab (area)); });
            EXPECT_TRUE (shows) << "no visible focus on " << quarlow::test::pathOf (*focused, *editor);
        }
        EXPECT_GT (stops, 0);
    }
}
} // namespace
