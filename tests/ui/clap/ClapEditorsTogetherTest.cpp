// Several instances' editors inside one host process.
#include "HostedSynth.h"
#include "X11WindowParent.h"
#include "ui/Editor.h"

using namespace quarlow::clap_test;

namespace
{
struct ClapEditorsTogether : public OnDisplay
{
};
} // namespace

// A host reopening a session opens every window that was open: the editors' drawing contexts
// came up together and crashed the process inside the graphics library.
TEST_F (ClapEditorsTogether, EditorsOpenedAtOnceAllComeUp)
{
    for (int round = 0; round < 3; ++round)
    {
        HostWindow firstWindow, secondWindow, thirdWindow;
        HostedSynth first, second, third;
        ASSERT_TRUE (first.createAndParent (firstWindow));
        ASSERT_TRUE (second.createAndParent (secondWindow));
        ASSERT_TRUE (third.createAndParent (thirdWindow));
        for (auto* synth : { &first, &second, &third })
            EXPECT_TRUE (synth->gui->show (synth->plugin->plugin));
        quarlow::test::catchUp();
        for (auto* synth : { &first, &second, &third })
        {
            ASSERT_NE (synth->editor(), nullptr);
            EXPECT_TRUE (synth->pluginWindow()->isVisible());
        }
        // One closed while the others are still coming up hands its turn on: theirs come up.
        second.gui->destroy (second.plugin->plugin);
        EXPECT_TRUE (quarlow::test::pumpMessagesUntil (
            [&]
            {
                for (auto* synth : { &first, &third })
                {
                    auto* editor = dynamic_cast<quarlow::ui::Editor*> (synth->editor());
                    if (editor == nullptr || ! editor->hasStartedOpenGL())
                        return false;
                }
                return true;
            }))
            << "round " << round;
        first.gui->destroy (first.plugin->plugin);
        third.gui->destroy (third.plugin->plugin);
    }
}
