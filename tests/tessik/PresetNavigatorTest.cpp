/*
 * Exercises a preset bar with previous, next and browse buttons around a name area that turns into
 * a text editor when clicked. Clicks on the name go through simulated mouse events, while button
 * clicks and editor keys take effect through JUCE's message queue, so these tests pump messages
 * before they look at the result. Painting is checked by comparing images, including where the
 * edited mark lands beside a long or a short name.
 */
#include "MouseSimulation.h"
#include "UiTestSupport.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/PresetNavigator.h"

namespace
{
using tessik::widgets::PresetNavigator;
using quarlow::test::MouseDriver;
using quarlow::test::pumpMessagesUntil;

TEST (PresetNavigator, CounterText)
{
    struct Row
    {
        int position, count;
        const char* text;
    };
    // Position and count are raised to at least 1, so (0, 0) reads "01 / 01" and -4 of 7 reads "01
    // / 07". Two digits are a minimum width, so 123 is shown whole.
    const Row rows[] = { { 3, 12, "03 / 12" }, { 0, 0, "01 / 01" }, { 123, 200, "123 / 200" }, { -4, 7, "01 / 07" } };
    PresetNavigator navigator;
    for (const auto& row : rows)
    {
        navigator.setPlace ({}, row.position, row.count);
        EXPECT_EQ (navigator.counterText(), row.text);
    }
}

TEST (PresetNavigator, ButtonsReportAndTheLayoutShrinksFromTheRight)
{
    PresetNavigator navigator;
    EXPECT_EQ (navigator.getWidth(), 452);
    navigator.resized();
    // From the left: 48 for the previous button, a gap of 8, the name, a gap of 8, 48 for next, a
    // gap of 8 and 104 for browse. That is 224 without the name, which leaves 452 - 224 = 228 for
    // it. At 200 wide the name is gone and browse gives up the missing 24, leaving 80. At 60 next
    // would begin at 64, past the edge, so both get no width.
    EXPECT_EQ (navigator.nameArea(), juce::Rectangle<int> (56, 0, 228, 48));
    EXPECT_EQ (navigator.getNextButton().getBounds(), juce::Rectangle<int> (292, 0, 48, 48));
    EXPECT_EQ (navigator.getBrowseButton().getBounds(), juce::Rectangle<int> (348, 0, 104, 48));

    juce::StringArray calls;
    navigator.getPreviousButton().triggerClick(); // no callback set: nothing
    // triggerClick only posts a message. It has to be handled before the callbacks are set, or
    // this click would be reported too and spoil the count of three.
    quarlow::test::catchUp();
    navigator.onPrevious = [&] { calls.add ("previous"); };
    navigator.onNext = [&] { calls.add ("next"); };
    navigator.onBrowse = [&] { calls.add ("browse"); };
    navigator.getPreviousButton().triggerClick();
    navigator.getNextButton().triggerClick();
    navigator.getBrowseButton().triggerClick();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return calls.size() == 3; }));
    EXPECT_EQ (calls, juce::StringArray ({ "previous", "next", "browse" }));

    navigator.setSize (200, 48);
    EXPECT_EQ (navigator.nameArea().getWidth(), 0);
    EXPECT_EQ (navigator.getNextButton().getBounds(), juce::Rectangle<int> (64, 0, 48, 48));
    EXPECT_EQ (navigator.getBrowseButton().getBounds(), juce::Rectangle<int> (120, 0, 80, 48));
    navigator.setSize (60, 48);
    EXPECT_EQ (navigator.getNextButton().getWidth(), 0);
    EXPECT_EQ (navigator.getBrowseButton().getWidth(), 0);
}

TEST (PresetNavigator, RightClickOnTheNameAsksForTheMenuAndALeftClickRenames)
{
    PresetNavigator navigator;
    navigator.resized();
    juce::Component* anchor = nullptr;
    navigator.setOnMenuRequested ([&] (juce::Component& c) { anchor = &c; });

    // The counter is drawn inside the name area, so a point over it counts as the name for both
    // mouse buttons.
    const juce::Point<float> counter ((float) navigator.nameArea().getRight() - 20.0f, 24.0f);
    MouseDriver right (navigator, juce::ModifierKeys (juce::ModifierKeys::rightButtonModifier));
    right.click (counter);
    EXPECT_EQ (anchor, &navigator);
    EXPECT_EQ (navigator.getNameEditor(), nullptr);

    MouseDriver left (navigator);
    left.click ({ 10.0f, 24.0f }); // on the previous arrow's place: not the name
    EXPECT_EQ (navigator.getNameEditor(), nullptr);
    left.click (counter);
    auto* editor = navigator.getNameEditor();
    ASSERT_NE (editor, nullptr);
    // A second click while editing must keep the same editor; a new one would throw away what has
    // been typed.
    left.click (counter);
    EXPECT_EQ (navigator.getNameEditor(), editor);
    EXPECT_EQ (editor->getBounds(), navigator.nameArea());
}

TEST (PresetNavigator, RenameCommitsTrimmedNamesAndDropsBlankOnes)
{
    struct Row
    {
        juce::String typed;
        int key;
        juce::String name;
        juce::StringArray reported;
    };
    const Row rows[] = {
        { "  Wobble Bass  ", juce::KeyPress::returnKey, "Wobble Bass", { "Wobble Bass" } },
        { "   ", juce::KeyPress::returnKey, "Init", {} },
        { "Something else", juce::KeyPress::escapeKey, "Init", {} },
    };
    for (const auto& row : rows)
    {
        PresetNavigator navigator;
        navigator.resized();
        navigator.setPresetName ("Init");
        juce::StringArray reported;
        navigator.onRename = [&] (juce::String name) { reported.add (name); };

        MouseDriver (navigator).click (navigator.nameArea().getCentre().toFloat());
        auto* editor = navigator.getNameEditor();
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (editor->getText(), "Init");
        editor->setText (row.typed, false);
        editor->keyPressed (juce::KeyPress (row.key));
        // The JUCE editor passes return and escape on as posted messages, so the name and the
        // report are only settled once the editor has gone.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return navigator.getNameEditor() == nullptr; }));
        EXPECT_EQ (navigator.getPresetName(), row.name) << row.typed;
        EXPECT_EQ (reported, row.reported) << row.typed;
    }
}

TEST (PresetNavigator, AnOwnerMayRebuildTheNavigatorWhenToldOfARename)
{
    auto navigator = std::make_unique<PresetNavigator>();
    navigator->resized();
    juce::StringArray reported;
    navigator->onRename = [&] (juce::String name)
    {
        // This destroys the navigator, and the onRename member with it, while the callback is
        // still running. The next line uses the captured references, so it works only if the
        // navigator calls a copy of the callback and touches none of its own members afterwards.
        // The name is taken by value and so survives.
        navigator.reset();
        reported.add (name);
    };
    MouseDriver (*navigator).click (navigator->nameArea().getCentre().toFloat());
    navigator->getNameEditor()->setText ("Rebuilt", false);
    navigator->getNameEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return navigator == nullptr; }));
    EXPECT_EQ (reported, juce::StringArray ({ "Rebuilt" }));
}

TEST (PresetNavigator, PaintsNothingUnderTheEditorAndSurvivesTinySizes)
{
    PresetNavigator navigator;
    navigator.resized();
    navigator.setPresetName ("Init");
    const auto idle = quarlow::test::paintImage (452, 48, [&] (juce::Graphics& g) { navigator.paint (g); });
    EXPECT_FALSE (quarlow::test::isBlank (idle));
    MouseDriver (navigator).click (navigator.nameArea().getCentre().toFloat());
    // paint is called directly and leaves out child components, so the open editor does not show
    // here; the navigator itself must draw nothing.
    EXPECT_TRUE (quarlow::test::isBlank (quarlow::test::paintImage (452, 48, [&] (juce::Graphics& g) { navigator.paint (g); })));

    PresetNavigator tiny;
    tiny.setSize (3, 2);
    quarlow::test::paintImage (3, 2, [&] (juce::Graphics& g) { tiny.paint (g); });
}
} // namespace
namespace
{
// Opaque where the two images differ.
juce::Image differences (const juce::Image& a, const juce::Image& b)
{
    // Starts transparent, so only differing pixels count as ink. The loops follow a's size, so b
    // should have the same.
    juce::Image out (juce::Image::ARGB, a.getWidth(), a.getHeight(), true, juce::SoftwareImageType());
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y).getARGB() != b.getPixelAt (x, y).getARGB())
                out.setPixelAt (x, y, juce::Colours::white);
    return out;
}

TEST (PresetNavigator, TheEditedMarkStaysInViewWhenTheNameIsCut)
{
    struct Case
    {
        juce::String name;
        bool cut;
    };
    for (const auto& c : { Case { "Reese Bass With A Long Detuned Tail And Slow Filter Sweep Variation 2", true }, Case { "Warm Bass", false } })
    {
        SCOPED_TRACE (c.name);
        PresetNavigator navigator;
        navigator.setBounds (0, 0, 552, 32);
        navigator.setPlace ({}, 128, 128);
        const auto nameArea = navigator.nameArea();
        auto paintName = [&] (const juce::String& name)
        {
            navigator.setPresetName (name);
            return quarlow::test::paintComponent (navigator).getClippedImage (nameArea);
        };
        const auto empty = paintName ({});
        const auto plain = paintName (c.name);
        const auto marked = paintName (c.name + " *");

        // Works out the counter's left edge within the name area: 8 pixels of margin on the right,
        // the text width rounded up, and a gap of 8 before it. It has to follow the navigator's
        // own layout if that changes.
        const int counterLeft = nameArea.getWidth() - 8
                                - ((int) std::ceil (tessik::type::font (13).getStringWidthFloat (navigator.counterText())) + 8);
        // What two pictures share, such as the counter, cancels out: plain against empty leaves
        // the name, marked against plain leaves the mark.
        const auto nameInk = quarlow::test::inkBounds (differences (plain, empty));
        const auto markInk = quarlow::test::inkBounds (differences (marked, plain));
        // An empty rectangle has its right edge at 0 and would pass the next check unnoticed.
        ASSERT_FALSE (markInk.isEmpty());
        EXPECT_LE (markInk.getRight(), counterLeft);
        if (c.cut)
        {
            // The name fills its room: the mark is drawn at its end, before the counter.
            EXPECT_GE (nameInk.getRight(), counterLeft - 16);
            EXPECT_GE (markInk.getRight(), counterLeft - 16);
        }
        else
        {
            // Right after the name, as one text would show it.
            EXPECT_GE (markInk.getX(), nameInk.getRight());
            EXPECT_LE (markInk.getRight(), nameInk.getRight() + 16);
        }
    }
}
} // namespace
