// Every text of every page and overlay, in each of the twelve built-in looks, measured on the
// pixels: the glyph colour laid over what is painted behind it must reach 4.5 : 1 against it, or
// 3 : 1 on a disabled control. A failure lists the texts and, with QUARLOW_PNG_DIR set, writes
// the view's picture there with the failing texts framed (every view's with QUARLOW_CONTRAST_ALL).
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/BypassablePanel.h"
#include "tessik/widgets/SourceChip.h"
#include "tools/screenshots/EditorViews.h"
#include "ui/CoachOverlay.h"
#include "ui/ComponentSearch.h"
#include "ui/display/LayoutAudit.h"
#include "ui/display/TextContrastAudit.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/ScopedEnvironment.h"
#include "ui/themes/BuiltInThemes.h"
#include "ui/UiTestSupport.h"
#include "ui/widgets/RoutingRow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace
{
using quarlow::test::MeasuredText;

// A text fails when its ratio is below the floor, so exactly 4.5 still passes.
constexpr float enabledFloor = 4.5f;
constexpr float disabledFloor = 3.0f;

// The nearest Kind at or above the component, starting with the component itself. A null component
// gives null, so a text that belongs to no component can be passed in directly.
template <typename Kind>
const Kind* enclosing (const juce::Component* component)
{
    for (; component != nullptr; component = component->getParentComponent())
        if (auto* kind = dynamic_cast<const Kind*> (component))
            return kind;
    return nullptr;
}

// Texts held to a lower floor on purpose, each with its reason.
struct Exception
{
    const char* reason;
    // Used only where it is lower than the floor the text already has; an exception never makes
    // the check stricter.
    float floor;
    std::function<bool (const MeasuredText&)> matches;
};

const std::vector<Exception>& exceptions()
{
    static const std::vector<Exception> table {
        { "an effect switched off dims its card to show it (its controls still take input): read as disabled text", disabledFloor,
          [] (const MeasuredText& m)
          {
              // The search goes up through the parents, so texts of controls nested anywhere in
              // the card are covered, but the innermost panel decides.
              const auto* panel = enclosing<tessik::widgets::BypassablePanel> (m.component);
              return panel != nullptr && ! panel->isPanelEnabled();
          } },
        { "a matrix slot without a whole route steps back until it has one: read as disabled text", disabledFloor,
          [] (const MeasuredText& m)
          {
              const auto* row = enclosing<quarlow::ui::widgets::RoutingRow> (m.component);
              return row != nullptr && row->getRouteState() != quarlow::ui::widgets::RoutingRow::routeComplete;
          } },
        { "the guided tour veils the page around its bubble and the control it points at, so that these are what is read", 0.0f,
          [] (const MeasuredText& m)
          {
              // Tests the component itself, not its parents: the text must be attributed to the
              // tour's overlay. Ink that touches the bubble or the spotlight, even partly, keeps
              // its usual floor; for the rest, a floor of 0 accepts any ratio.
              const auto* coach = dynamic_cast<const quarlow::ui::CoachOverlay*> (m.component);
              return coach != nullptr && ! coach->bubbleBounds().intersects (m.inkInComponent)
                     && ! quarlow::ui::CoachOverlay::spotlight (coach->getTargetBounds()).toNearestInt().intersects (m.inkInComponent);
          } },
    };
    return table;
}

// isEnabled() also looks at the parents, so a label inside a disabled group counts as disabled. A
// text without a component counts as enabled and gets the stricter floor.
bool isDisabled (const MeasuredText& m)
{
    return m.component != nullptr && ! m.component->isEnabled();
}

struct Failure
{
    // Its component pointer may dangle once another view is shown, so the final report reads the
    // description alone.
    MeasuredText text;
    juce::String description;
};

// Named while the component still lives: a later view may delete it.
juce::String describe (const juce::String& view, const MeasuredText& m, float floor, juce::Component& root)
{
    return view + ": \"" + m.text.text + "\" " + juce::String (m.ratio, 2) + " : 1 (floor " + juce::String (floor, 1) + ", colour "
           + m.text.colour.toDisplayString (true) + ", at " + m.text.ink.toString() + ") in "
           + (m.component != nullptr ? quarlow::test::pathOf (*m.component, root) : juce::String ("?"));
}

void writePicture (const juce::Image& image, const std::vector<Failure>& failures, const juce::File& file)
{
    // Images share their pixels when copied by value; a real copy keeps the red frames out of the
    // caller's rendering.
    auto framed = image.createCopy();
    {
        // The inner scope ends the drawing context before the image is encoded, so that all frames
        // are in the pixels by then.
        juce::Graphics g (framed);
        g.setColour (juce::Colours::red);
        // Two pixels of margin keep the one-pixel frame off the glyphs it points at.
        for (const auto& f : failures)
            g.drawRect (f.text.text.ink.expanded (2), 1);
    }
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (framed, out);
}

// Measures what the editor shows now; failures are added to the list.
void checkView (quarlow::ui::Editor& editor, const juce::String& name, std::vector<Failure>& failures)
{
    // One rendering serves both the measurement and the picture, so the frames fall exactly on the
    // texts that were measured.
    const auto rendering = quarlow::test::renderRecordingText (editor);
    const auto measured = quarlow::test::measureTextContrast (rendering, editor);
    // Without this, a view that recorded nothing would pass with no text checked.
    EXPECT_GT (measured.size(), 20u) << name << ": the recorder saw almost no text";

    // Kept apart from the full list so that the picture frames this view's failures and no others.
    std::vector<Failure> here;
    for (const auto& m : measured)
    {
        if (! m.visible)
            continue;
        float floor = isDisabled (m) ? disabledFloor : enabledFloor;
        juce::String why;
        // The lowest matching floor wins. An enabled label at 3.4 : 1 on a switched-off card
        // starts at 4.5, drops to 3.0 and passes. A disabled one already starts at 3.0, so an
        // exception with the same floor changes nothing and adds no reason to its description.
        for (const auto& exception : exceptions())
            if (exception.matches (m) && exception.floor < floor)
            {
                floor = exception.floor;
                why = juce::String (" [") + exception.reason + "]";
            }
        if (m.ratio < floor)
            here.push_back ({ m, describe (name, m, floor, editor) + why });
    }
    // The name's slashes would be read as folders, so "a/dark/sound" becomes
    // "contrast-a-dark-sound.png".
    if (const auto* pngFolder = std::getenv ("QUARLOW_PNG_DIR"); pngFolder != nullptr && (! here.empty() || std::getenv ("QUARLOW_CONTRAST_ALL") != nullptr))
        writePicture (rendering.withText, here, juce::File (pngFolder).getChildFile ("contrast-" + name.replaceCharacter ('/', '-') + ".png"));
    failures.insert (failures.end(), here.begin(), here.end());
}

// States the opened editor does not show: every effect switched on, every matrix slot routed
// (rows, source chips, the inspector, modulated knobs), and the settings panel's lower half.
void switchEffectsOnAndRouteEverySlot (QuarlowAudioProcessor& processor, quarlow::ui::Editor& editor)
{
    for (const char* id : { "crushEnable", "delayEnable", "limiterEnable", "modFxEnable", "mbdEnable", "postEqEnable", "reverbEnable" })
        if (auto* parameter = processor.apvts.getParameter (id))
            parameter->setValueNotifyingHost (1.0f);
    // Sources 1 to 8 onto eight destinations that the Sound page shows.
    for (int source = 1; source <= 8; ++source)
        quarlow::ui::matrix::assignRoute (processor, source, source + 1);
    // Pumps messages until the widgets themselves report the new state; measuring earlier could
    // catch cards still dimmed or rows still incomplete. Panels and rows are searched for again on
    // each poll, so ones created meanwhile count too.
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&editor]
    {
        for (auto* panel : quarlow::test::findAll<tessik::widgets::BypassablePanel> (editor))
            if (! panel->isPanelEnabled())
                return false;
        for (auto* row : quarlow::test::findAll<quarlow::ui::widgets::RoutingRow> (editor))
            if (row->getRouteState() != quarlow::ui::widgets::RoutingRow::routeComplete)
                return false;
        return true;
    }));
}

void scrollSettingsToTheEnd (quarlow::ui::Editor& editor)
{
    // The proportions are horizontal, then vertical: left edge, bottom end.
    for (auto* viewport : quarlow::test::findAll<juce::Viewport> (editor.getSettingsPanel()))
        viewport->setViewPositionProportionately (0.0, 1.0);
}

TEST (EditorTextContrast, EveryTextOfEveryViewMeetsTheFloorInEveryBuiltInLook)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    quarlow::ui::Editor editor (processor);
    editor.setDisplayScale (1.0f);
    auto& panel = editor.getSettingsPanel();
    const auto views = quarlow::tools::allEditorViews (editor);
    // Returns a copy of the view with that name. The name must be one that allEditorViews() gave,
    // because the search result is used without a check for the end.
    const auto viewNamed = [&views] (const juce::String& name)
    {
        return *std::find_if (views.begin(), views.end(), [&name] (const auto& v) { return v.name == name; });
    };

    std::vector<Failure> failures;
    // The order matters: the changed state is never undone, so the untouched editor has to be
    // measured first.
    for (bool changedState : { false, true })
    {
        // Done once, before the looks are walked; the routes and effects then stay on for each
        // theme and mode.
        if (changedState)
            switchEffectsOnAndRouteEverySlot (processor, editor);
        for (const auto& theme : quarlow::ui::builtInThemes)
            for (const char* mode : { "dark", "light" })
            {
                panel.onAppearanceModeChosen (mode);
                panel.onThemeChosen (theme.id);
                const auto look = juce::String (theme.id) + "/" + mode + "/";
                // The first pass measures all views; the second, below, returns just to those
                // chosen to show the changed state.
                if (! changedState)
                {
                    for (const auto& view : views)
                    {
                        quarlow::tools::showView (editor, view);
                        checkView (editor, look + view.name, failures);
                    }
                    continue;
                }
                for (const char* name : { "sound", "effects", "matrix" })
                {
                    quarlow::tools::showView (editor, viewNamed (name));
                    checkView (editor, look + name + "-routed", failures);
                }
                // The settings are shown before they are scrolled, so the measurement sees the
                // lower end of the open panel.
                quarlow::tools::showView (editor, viewNamed ("settings"));
                scrollSettingsToTheEnd (editor);
                checkView (editor, look + "settings-end", failures);
            }
    }

    juce::String report;
    // At most 300 lines are printed; the count in the message below is still the full one.
    for (size_t i = 0; i < failures.size() && i < 300; ++i)
        report << failures[i].description << "\n";
    // Checked once at the end, so one run reports the failures of all looks instead of stopping at
    // the first.
    EXPECT_TRUE (failures.empty()) << failures.size() << " texts below the floor:\n" << report;
    processor.releaseResources();
}
} // namespace

namespace
{
// The look-and-feel's rule, kept by every painter: labels, button texts and source chips' names
// are drawn in capitals, whatever case they are stored in. Values keep their units' case, names the user gave keep theirs.
TEST (EditorTextCase, LabelsAndButtonTextsAreDrawnInCapitals)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::ui::Editor editor (processor);
    editor.setDisplayScale (1.0f);
    int checked = 0;
    for (const auto& view : quarlow::tools::allEditorViews (editor))
    {
        quarlow::tools::showView (editor, view);
        for (const auto& m : quarlow::test::measureTextContrast (quarlow::test::renderRecordingText (editor), editor))
        {
            // A text without a component finds none of the three kinds and is skipped here, so the
            // component can be dereferenced below.
            if (! m.visible
                || (enclosing<juce::Button> (m.component) == nullptr && enclosing<juce::Label> (m.component) == nullptr
                    && enclosing<tessik::widgets::SourceChip> (m.component) == nullptr))
                continue;
            ++checked;
            // Digits and signs have no case, so a text such as "OSC 1" equals its own upper-case
            // form.
            EXPECT_EQ (m.text.text, m.text.text.toUpperCase()) << view.name << " in " << quarlow::test::pathOf (*m.component, editor);
        }
    }
    // Guards against a pass in which the filter above left almost nothing to compare.
    EXPECT_GT (checked, 200);
}
} // namespace
