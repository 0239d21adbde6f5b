// A modulated knob's menu as the display server shows it, in the look where its depth slider once
// vanished: the slider's fill, thumb and groove stand out from the menu around them, and the
// tour's drag step leaves the LFO 1 chip as it is. With QUARLOW_SNAPSHOT_DIR set it also writes
// the pictures, for a person to look at.
#include "EditorOnDesktop.h"
#include "parameters/ParameterTable.h"
#include "tessik/theme/ThemeContrast.h"
#include "tessik/widgets/DepthSliderItem.h"
#include "ui/ComponentSearch.h"
#include "ui/MatrixTestSupport.h"
#include "ui/matrix/ModulationReadout.h"
#include "ui/matrix/RouteOperations.h"

namespace
{
using quarlow::test::pumpMessagesUntil;
using tessik::theme::contrastRatio;

// The fixture adds two helpers to the open editor, the processor and the simulated user it takes
// from EditorOnDesktop: one writes pictures, the other finds the depth slider in an open menu.
class ModulationMenuOnScreen : public quarlow::test::EditorOnDesktop
{
protected:
    // Does nothing unless QUARLOW_SNAPSHOT_DIR is set. A failed assertion in here returns from
    // this helper alone: the test is marked as failed but carries on with its next line.
    void write (const juce::Image& image, const juce::String& name)
    {
        if (const char* dir = std::getenv ("QUARLOW_SNAPSHOT_DIR"))
        {
            auto file = juce::File (dir).getChildFile (name + ".png");
            // A file output stream opens an existing file at its end, so an old picture has to go
            // first or the new one would be appended to it.
            file.deleteFile();
            juce::FileOutputStream out (file);
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (image, out));
        }
    }

    // An open popup menu is a desktop window of its own, not a child of the editor, so the search
    // goes through the desktop's showing top-level components. Returns the first slider found, or
    // null while no menu with one is up. The menu owns the slider, so the pointer is good only
    // while that menu stays open.
    static tessik::widgets::DepthSliderItem* openDepthSlider()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* top = desktop.getComponent (i); top != nullptr && top->isShowing())
                if (const auto found = quarlow::test::findAll<tessik::widgets::DepthSliderItem> (*top); ! found.empty())
                    return found.front();
        return nullptr;
    }
};

TEST_F (ModulationMenuOnScreen, TheDepthSliderStandsOutFromTheMenuAndTheTourLightsTheChipToDrag)
{
    const int cutoff = quarlow::params::filterCutoff.destination;
    constexpr int lfoOneSource = 5;
    for (const char* mode : { "dark", "light" })
    {
        SCOPED_TRACE (mode);
        editor->getSettingsPanel().onAppearanceModeChosen (mode);
        editor->getSettingsPanel().onThemeChosen ("vorneBox");
        editor->showPage (quarlow::ui::pageSound);

        // The tour's second step: drag the LFO 1 chip onto the cutoff knob.
        editor->startGuidedTutorial ("modulate-filter-cutoff");
        editor->showSecondTutorialStep (editor->getTutorialRun());
        ASSERT_EQ (editor->getTutorialStep(), 2);
        EXPECT_EQ (editor->getCoach().getOpenings().size(), 2u) << "the knob and the chip";
        user.settle();
        write (editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f), juce::String ("tour-step2-vorneBox-") + mode);
        editor->dismissCoach (false);

        ASSERT_TRUE (quarlow::ui::matrix::assignRoute (processor, lfoOneSource, cutoff));
        // Looks the new route up by its destination, as the code here is not told which slot and
        // target it took. Both indices start at 1, and the destination is rounded because the
        // parameter holds a float. The depth of 0.35 set here decides which points of the slider
        // are sampled below.
        for (int slot = 1; slot <= quarlow::ui::matrix::numSlots; ++slot)
            for (int target = 1; target <= quarlow::ui::matrix::numTargets; ++target)
                if (std::lround (quarlow::test::plainValue (processor, quarlow::ui::matrix::targetDestId (slot, target))) == cutoff)
                    quarlow::test::setPlain (processor, quarlow::ui::matrix::targetDepthId (slot, target), 0.35f);

        auto* workspace = editor->getWorkspace();
        const auto knob = workspace->getCutoffKnobBounds();
        user.click (quarlow::test::DisplayServerInput::onScreen (*workspace, knob.getCentre()), 3);
        tessik::widgets::DepthSliderItem* slider = nullptr;
        // The menu comes up some time after the click, so the condition repeats the search while
        // messages are pumped and leaves the result in slider. It has to be an assertion that
        // stops the test, since slider is dereferenced next.
        ASSERT_TRUE (pumpMessagesUntil ([&] { return (slider = openDepthSlider()) != nullptr; }, 10000)) << "the knob's menu with its depth slider";
        EXPECT_FLOAT_EQ (slider->getDepth(), 0.35f);
        user.settle();

        auto* menu = slider->getTopLevelComponent();
        const auto shot = menu->createComponentSnapshot (menu->getLocalBounds(), true, 1.0f);
        write (shot, juce::String ("depth-menu-vorneBox-") + mode);
        // The slider's bounds are mapped into the menu window, whose snapshot is sampled. At scale
        // 1 a pixel of the picture is one unit of the window's coordinates, so no further
        // conversion is needed.
        const auto item = menu->getLocalArea (slider, slider->getLocalBounds());
        const auto l = tessik::widgets::DepthSliderItem::layout (slider->getLocalBounds());
        const int y = item.getY() + (int) l.track.getY();
        // Turns a depth into a pixel on the track's top row, with depth 0 at the centre. If
        // halfWidth were 100, depth 0.15 would be 15 pixels right of the centre and -0.5 would be
        // 50 pixels left of it.
        const auto at = [&] (float depth) { return shot.getPixelAt (item.getX() + (int) (l.centreX + l.halfWidth * depth), y); };
        // Two pixels in from the slider's corner, clear of the track, to give the ground the parts
        // are compared with.
        const auto background = shot.getPixelAt (item.getX() + 2, item.getY() + 2);
        // With the depth at 0.35 the fill runs from the centre to the thumb, so 0.15 falls on the
        // fill, 0.35 on the thumb itself and -0.5 on the bare groove at the other side.
        EXPECT_GE (contrastRatio (at (0.15f), background), 3.0f) << "fill " << at (0.15f).toDisplayString (false) << " on "
                                                                  << background.toDisplayString (false);
        EXPECT_GE (contrastRatio (at (0.35f), background), 3.0f) << "thumb";
        EXPECT_GE (contrastRatio (at (-0.5f), background), 3.0f) << "track";

        juce::PopupMenu::dismissAllActiveMenus();
        // Menus close asynchronously. Waiting here keeps the next look's search from finding this
        // menu's slider; slider and menu must not be used from here on.
        ASSERT_TRUE (pumpMessagesUntil ([] { return ! quarlow::test::DisplayServerInput::anyMenuOpen(); }, 10000));
        // Both looks share one processor, so the route is taken away for the second pass to start
        // without it.
        quarlow::ui::matrix::removeRoutesTo (processor, cutoff);
    }
}
} // namespace
