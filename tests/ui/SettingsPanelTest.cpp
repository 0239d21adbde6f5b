/*
 * Checks the settings panel from its plain functions up to its painted pixels. The first tests
 * compare value texts and layout rectangles with worked numbers. The next ones build a panel and
 * drive it both ways: its show methods must change the controls silently, while changes made
 * through the controls must reach the panel's callbacks. The last ones attach the look-and-feel,
 * paint the panel or its theme box into an image and judge colours there. Each test builds its own
 * panel, so no control state carries over from one test to the next.
 */
#include "tessik/theme/ThemeContrast.h"
#include "ThemeTokenFixture.h"
#include "ui/ComponentProperties.h"
#include "ui/LookAndFeel.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/themes/ThemePublishing.h"
#include "ui/themes/ThemeRefresh.h"
#include "UiTestSupport.h"

#include <cstdlib>
#include "ui/widgets/AppearanceValueText.h"
#include "ui/widgets/SettingsLabel.h"
#include "ui/widgets/SettingsPanel.h"
#include "ui/widgets/SettingsPanelLayout.h"

namespace
{
using namespace quarlow::ui;
using namespace quarlow::ui::widgets;

class SettingsPanelTest : public quarlow::test::ThemeTokenFixture
{
};
} // namespace

TEST_F (SettingsPanelTest, ValueTexts)
{
    struct Row
    {
        double value;
        const char* brightness;
    };
    // Values are fractions shown as whole percents with a sign: 0.05 gives "+5%". The last row is
    // the edge case: -0.004 is -0.4%, which rounds to zero and must then lose its minus sign as
    // well.
    for (const auto& row : { Row { 0.1, "+10%" }, Row { 0.05, "+5%" }, Row { 0.0, "0%" }, Row { -0.1, "-10%" }, Row { -0.004, "0%" } })
        EXPECT_EQ (brightnessText (row.value), row.brightness) << row.value;
    // The two bytes are the multiplication sign in UTF-8. They go through CharPointer_UTF8 because
    // a juce::String made from a plain char pointer expects ASCII.
    const juce::String times (juce::CharPointer_UTF8 ("\xc3\x97"));
    EXPECT_EQ (contrastText (0.85), "0.85" + times);
    EXPECT_EQ (contrastText (1.2), "1.20" + times);
    EXPECT_EQ (contrastText (1.0), "1.00" + times);
}

TEST_F (SettingsPanelTest, LayoutOfPanelAndBody)
{
    // A margin of 16 runs all round: header and close button share 440 - 32 = 408 pixels (360 +
    // 48), and the viewport ends at 104 + 656 = 760, which is 16 above the bottom.
    const auto frame = layoutSettingsPanel ({ 0, 0, 440, 776 });
    EXPECT_EQ (frame.header, juce::Rectangle<int> (16, 16, 360, 48));
    EXPECT_EQ (frame.close, juce::Rectangle<int> (376, 16, 48, 48));
    EXPECT_EQ (frame.subtitle, juce::Rectangle<int> (16, 64, 408, 24));
    EXPECT_EQ (frame.viewport, juce::Rectangle<int> (16, 104, 408, 656));
    EXPECT_EQ (settingsBodyBounds (frame.viewport), juce::Rectangle<int> (0, 0, 400, 1288));
    EXPECT_EQ (settingsBodyBounds ({ 0, 0, 408, 1400 }), juce::Rectangle<int> (0, 0, 408, 1400));

    const auto body = layoutSettingsBody ({ 0, 0, 400, 1288 });
    EXPECT_EQ (body.dividers, (std::vector<int> { 8, 216, 664, 864 }));
    EXPECT_EQ (body.headers[0], juce::Rectangle<int> (16, 16, 368, 24));
    EXPECT_EQ (body.scaleLabel, juce::Rectangle<int> (16, 48, 368, 24));
    // Tabs in a row share the 368 pixels between the margins with gaps of 4. Four tabs get (368 -
    // 12) / 4 = 89, so the last starts at 16 + 3 * 93 = 295. Two tabs get 182 and three get 120 by
    // the same sum.
    EXPECT_EQ (body.scaleTabs[0], juce::Rectangle<int> (16, 72, 89, 48));
    EXPECT_EQ (body.scaleTabs[3], juce::Rectangle<int> (295, 72, 89, 48));
    EXPECT_EQ (body.tooltipTabs[1], juce::Rectangle<int> (202, 152, 182, 48));
    EXPECT_EQ (body.modeTabs[2], juce::Rectangle<int> (264, 280, 120, 48));
    EXPECT_EQ (body.importButton, juce::Rectangle<int> (16, 416, 242, 48));
    EXPECT_EQ (body.themesFolderButton, juce::Rectangle<int> (262, 416, 122, 48));
    EXPECT_EQ (body.resetButton, juce::Rectangle<int> (16, 608, 368, 48));
    EXPECT_EQ (body.resetWarningsButton, juce::Rectangle<int> (16, 808, 368, 48));
    // The two labels at the bottom are set 8 apart instead of 4: 180 + 8 + 180 = 368.
    EXPECT_EQ (body.versionLabel, juce::Rectangle<int> (16, 904, 180, 24));
    EXPECT_EQ (body.frameworkLabel, juce::Rectangle<int> (204, 904, 180, 24));

    // Squeezed: rows shrink to what is left, nothing goes negative.
    const auto tiny = layoutSettingsBody ({ 0, 0, 60, 100 });
    EXPECT_GE (tiny.frameworkLabel.getWidth(), 0);
    // At full size this row starts at 608, so an area 100 high is used up long before it and
    // leaves the button no height.
    EXPECT_EQ (tiny.resetButton.getHeight(), 0);
}

TEST_F (SettingsPanelTest, SettersShowValuesWithoutRaisingCallbacks)
{
    SettingsPanel panel ({}, {});
    int calls = 0;
    // Counts instead of recording values, since the only right number at the end is zero. A setter
    // that notified would report a value merely being shown as if the user had just chosen it.
    panel.onThemeChosen = [&calls] (const juce::String&) { ++calls; };
    panel.onBrightnessChanged = [&calls] (float) { ++calls; };
    panel.onContrastChanged = [&calls] (float) { ++calls; };
    panel.onScaleChosen = [&calls] (float) { ++calls; };
    auto& body = panel.getBody();

    panel.showScale (1.25f);
    EXPECT_TRUE (body.scaleTabs[2].getToggleState());
    // A scale between the offered ones lights no tab rather than the nearest, and the tab lit for
    // 1.25 has to go out.
    panel.showScale (1.1f);
    for (auto& tab : body.scaleTabs)
        EXPECT_FALSE (tab.getToggleState());

    panel.showTooltips (false);
    EXPECT_FALSE (body.tooltipTabs[0].getToggleState());
    EXPECT_TRUE (body.tooltipTabs[1].getToggleState());

    panel.showThemeName ("phaseMatrix");
    EXPECT_EQ (body.themeBox.getSelectedId(), 3);
    EXPECT_EQ (body.themeBox.getText(), "Phase Matrix");
    // ID 0 is how a juce::ComboBox says that no item is selected. "custom" is not in the list, so
    // its text is shown without a selection; an unknown name selects nothing either.
    panel.showThemeName ("custom");
    EXPECT_EQ (body.themeBox.getSelectedId(), 0);
    EXPECT_EQ (body.themeBox.getText(), "Custom");
    panel.showThemeName ("nonsense");
    EXPECT_EQ (body.themeBox.getSelectedId(), 0);

    panel.showAppearanceMode ("light");
    EXPECT_TRUE (body.modeTabs[1].getToggleState());
    // An unknown mode falls back to the first tab, auto, unlike an unknown scale, which leaves its
    // row unlit.
    panel.showAppearanceMode ("other");
    EXPECT_TRUE (body.modeTabs[0].getToggleState());
    EXPECT_FALSE (body.modeTabs[1].getToggleState());

    panel.showAdjustments (0.05f, 1.2f);
    EXPECT_EQ (body.brightness.paintSpec().valueText, "+5%");
    EXPECT_EQ (calls, 0);

    // Items in table order, and the texts the panel is read by.
    ASSERT_EQ (body.themeBox.getNumItems(), 6);
    EXPECT_EQ (body.themeBox.getItemText (5), "Vorne Box");
    EXPECT_EQ (body.scaleTabs[2].getTooltip(), "125% editor scale");
    EXPECT_EQ (body.modeTabs[0].getTitle(), "auto appearance mode");
    EXPECT_EQ (panel.getTitle(), "Settings panel");
    EXPECT_EQ (body.versionLabel.getText(), "Quarlow 0.9.8");
    EXPECT_EQ (body.frameworkLabel.getText(), "JUCE v7.0.5");
    EXPECT_EQ (body.scaleLabel.getProperties()[properties::themeLabel].toString(), "text.secondary");
    EXPECT_EQ (body.versionLabel.getProperties()[properties::themeLabel].toString(), "text.tertiary");
    // Both start as true, so a false afterwards can only have been written by the call, which
    // returns its answers through these references.
    bool clicks = true, childClicks = true;
    body.scaleLabel.getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks);
    EXPECT_FALSE (childClicks);
}

TEST_F (SettingsPanelTest, ControlsRaiseTheirCallbacks)
{
    SettingsPanel panel ({}, {});
    juce::StringArray raised;
    panel.onThemeChosen = [&] (const juce::String& id) { raised.add ("theme " + id); };
    panel.onBrightnessChanged = [&] (float x) { raised.add ("brightness " + juce::String (x, 2)); };
    panel.onContrastChanged = [&] (float x) { raised.add ("contrast " + juce::String (x, 2)); };
    auto& body = panel.getBody();

    // The synchronous notification runs the listeners before each call returns, so the list is
    // complete and in order without a message loop.
    body.themeBox.setSelectedId (4, juce::sendNotificationSync);
    body.brightness.setValue (0.1, juce::sendNotificationSync);
    body.contrast.setValue (0.9, juce::sendNotificationSync);
    EXPECT_EQ (raised.joinIntoString ("|"), "theme puttyTerminal|brightness 0.10|contrast 0.90");

    // Unset callbacks are simply not called.
    panel.onThemeChosen = nullptr;
    // 2 differs from the 4 chosen above. Selecting the same item again would notify nobody, and
    // the empty callback would not be put to the test.
    body.themeBox.setSelectedId (2, juce::sendNotificationSync);
}

TEST_F (SettingsPanelTest, OnlyJsonFilesAreOfInterestAndTheFirstIsImported)
{
    SettingsPanel panel ({}, {});
    juce::StringArray dropped;
    panel.onThemeFileDropped = [&dropped] (const juce::File& f) { dropped.add (f.getFileName()); };

    // Files are judged by name alone; the test creates none of them. One match is enough for
    // interest, the extension is compared without regard to case, and "/tmp/json" fails because it
    // has no extension.
    const juce::StringArray mixed { "/tmp/a.png", "/tmp/b.JSON", "/tmp/c.json" };
    EXPECT_TRUE (panel.isInterestedInFileDrag (mixed));
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ "/tmp/a.png" }));
    EXPECT_FALSE (panel.isInterestedInFileDrag ({ "/tmp/json" }));

    panel.fileDragEnter (mixed, 10, 10);
    EXPECT_TRUE (panel.isThemeDragOver());
    panel.filesDropped (mixed, 10, 10);
    // Two files would qualify, but only the first in list order is passed on. The drop also ends
    // the drag state, as no exit call follows here.
    EXPECT_EQ (dropped, juce::StringArray { "b.JSON" });
    EXPECT_FALSE (panel.isThemeDragOver());

    panel.filesDropped ({ "/tmp/a.png" }, 0, 0);
    EXPECT_EQ (dropped.size(), 1);
}

TEST_F (SettingsPanelTest, BodyScrollsInStepsOf24)
{
    SettingsPanel panel ({}, {});
    panel.setSize (440, 776);
    auto& viewport = panel.getViewport();
    EXPECT_EQ (viewport.getScrollBarThickness(), 8);
    EXPECT_TRUE (viewport.isVerticalScrollBarShown());
    EXPECT_FALSE (viewport.isHorizontalScrollBarShown());
    EXPECT_EQ (panel.getBody().getHeight(), 1288);
    EXPECT_EQ (panel.getBody().getWidth(), 400);

    // Steps add up from the current position: one gives 24, two more give 72. The end of the
    // range, 1288 - 656 = 632, is far enough away not to cut them short.
    viewport.getVerticalScrollBar().moveScrollbarInSteps (1);
    EXPECT_DOUBLE_EQ (viewport.getVerticalScrollBar().getCurrentRangeStart(), 24.0);
    viewport.getVerticalScrollBar().moveScrollbarInSteps (2);
    EXPECT_DOUBLE_EQ (viewport.getVerticalScrollBar().getCurrentRangeStart(), 72.0);
}

TEST_F (SettingsPanelTest, SettingsLabelIsTaggedWithItsTokenAndIgnoresTheMouse)
{
    juce::Label label, untagged;
    styleSettingsLabel (label, "Scale", juce::Font (12.0f), token (Token::textSecondary));
    EXPECT_EQ (label.getProperties()[properties::themeLabel].toString(), "text.secondary");
    EXPECT_EQ (label.getJustificationType(), juce::Justification::topLeft);
    EXPECT_EQ (label.getText(), "Scale");
    // A plain colour, unlike a token, leaves no tag behind; it is simply set as the label's text
    // colour.
    styleSettingsLabel (untagged, "x", juce::Font (12.0f), juce::Colour (0xff010203));
    EXPECT_FALSE (untagged.getProperties().contains (properties::themeLabel));
    EXPECT_EQ (untagged.findColour (juce::Label::textColourId), juce::Colour (0xff010203));
}

TEST_F (SettingsPanelTest, LabelsStayReadableOnThePanelInEveryVariant)
{
    // Declared before the panel so that it outlives it: a component does not own its
    // look-and-feel.
    quarlow::ui::LookAndFeel lookAndFeel;
    SettingsPanel panel ({}, {});
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (440, 776);
    panel.showScale (1.0f);
    panel.showTooltips (true);
    panel.showAppearanceMode ("dark");

    const auto* pngFolder = std::getenv ("QUARLOW_PNG_DIR");
    for (int theme = 0; theme < numBuiltInThemes; ++theme)
        for (bool dark : { true, false })
        {
            const juce::String id = builtInThemes[(size_t) theme].id;
            SCOPED_TRACE (id + (dark ? " dark" : " light"));
            // One panel serves all variants, so the order matters: the theme is applied, its
            // tokens are published, and only then is the existing tree refreshed to take them up.
            applyBuiltInTheme (id, dark);
            publishTokensToTheme();
            refreshThemedTree (panel);
            panel.showThemeName (id);

            // The panel's own fill beside each label against the label's colour: secondary labels
            // read as text; tertiary ones (the version line) are quieter by design, never faint.
            const auto readable = [&panel] (juce::Label& label, float minimum)
            {
                // Brings the label into view, as only visible parts are painted. The viewport
                // stops at its end: the version label at 904 asks for 864, gets 632 and appears
                // 272 below the viewport's top.
                panel.getViewport().setViewPosition (0, label.getY() - 40);
                const auto image = quarlow::test::paintComponent (panel);
                // The sample lies near the label's top right corner, away from text that starts at
                // the left, so it hits the fill and not a letter. Converting to panel coordinates
                // takes the scroll position into account.
                const auto at = panel.getLocalPoint (&label, juce::Point<int> (label.getWidth() - 2, 2));
                const auto ratio = tessik::theme::contrastRatio (label.findColour (juce::Label::textColourId), image.getPixelAt (at.x, at.y));
                EXPECT_GE (ratio, minimum) << label.getText();
            };
            readable (panel.getBody().scaleLabel, 4.5f);
            readable (panel.getBody().dialogsLabel, 4.5f);
            readable (panel.getBody().versionLabel, 2.5f);
            panel.getViewport().setViewPosition (0, 0);
            const auto image = quarlow::test::paintComponent (panel);
            if (pngFolder != nullptr)
            {
                juce::FileOutputStream out (juce::File (pngFolder).getChildFile ("settings-" + id + (dark ? "-dark" : "-light") + ".png"));
                // A FileOutputStream opens an existing file at its end. Without going back and
                // truncating, a second run would append its picture to the old one.
                out.setPosition (0);
                out.truncate();
                juce::PNGImageFormat().writeImageToStream (image, out);
            }
        }
    panel.setLookAndFeel (nullptr);
}

// The theme box is the panel's one dropdown among labels: the look-and-feel's arrow marks it as one.
TEST_F (SettingsPanelTest, ThemeBoxShowsTheLookAndFeelsArrow)
{
    quarlow::ui::LookAndFeel lookAndFeel;
    SettingsPanel panel ({}, {});
    panel.setLookAndFeel (&lookAndFeel);
    panel.setSize (440, 776);
    auto& box = panel.getBody().themeBox;
    ASSERT_TRUE (box.showsArrow());
    // Keeps the 30 pixels compared below to less than half of the box.
    ASSERT_GT (box.getWidth(), 60);

    const auto arrowZone = juce::Rectangle<int> (box.getWidth() - 30, 0, 30, box.getHeight());
    const auto withArrow = quarlow::test::paintComponent (box).getClippedImage (arrowZone);
    // Only this flag changes between the two pictures, so any difference in the zone comes from
    // the arrow. The colour check then shows that it is drawn in its own token's colour.
    box.setShowsArrow (false);
    const auto flat = quarlow::test::paintComponent (box).getClippedImage (arrowZone);
    box.setShowsArrow (true);
    EXPECT_FALSE (quarlow::test::imagesEqual (withArrow, flat));
    EXPECT_TRUE (quarlow::test::containsColour (withArrow, token (Token::controlDropdownMark), 24));
    panel.setLookAndFeel (nullptr);
}
