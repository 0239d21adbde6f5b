// Every page and overlay of an open editor at each scale: no control squeezed, cut off by its
// parent or lying over another, no label whose text does not fit. A failure names the faults and
// writes the view's picture (its path is in the message) into layout-check/ beside the test.
#include "ui/display/LayoutAudit.h"
#include "ui/ScopedEnvironment.h"
#include "ui/UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tools/screenshots/EditorViews.h"

#include <cstdlib>
#include <iostream>

namespace
{
TEST (EditorLayoutCheck, EveryViewAtEveryScaleKeepsItsControlsWholeSeparateAndReadable)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    quarlow::ui::Editor editor (processor);
    const auto pictures = juce::File::getCurrentWorkingDirectory().getChildFile ("layout-check");

    int checked = 0;
    for (const auto& view : quarlow::tools::allEditorViews (editor))
    {
        for (float scale : quarlow::tools::checkedScales())
        {
            editor.setDisplayScale (scale);
            quarlow::tools::showView (editor, view);
            // Sizes are in the design's pixels, which are screen pixels at scale 1.
            quarlow::test::LayoutAuditOptions options;
            options.minimumControlSize = juce::approximatelyEqual (scale, 1.0f) ? 8 : 0;
            const auto faults = quarlow::test::auditLayout (editor, options);
            const int controls = quarlow::test::countVisibleControls (editor);
            std::cout << view.name << " at " << scale << ": " << controls << " controls" << std::endl;
            EXPECT_GT (controls, 10) << view.name << " at " << scale;
            ++checked;
            if (! faults.empty())
            {
                const auto picture = quarlow::tools::writeScreenshot (editor, view, scale, pictures);
                ADD_FAILURE() << view.name << " at scale " << scale << ": " << faults.size() << " layout faults (picture: "
                              << picture.getFullPathName() << ")\n"
                              << quarlow::test::describe (faults);
            }
        }
    }
    EXPECT_GE (checked, quarlow::ui::mainPageCount * 3);
    processor.releaseResources();
}
} // namespace
