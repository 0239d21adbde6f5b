// The editor on a display whose OpenGL is only a CPU rasteriser (the virtual display's Mesa)
// lets its context go and keeps painting through the framework's own renderer.
#include "processor/QuarlowAudioProcessor.h"
#include "ui/ValueControlTestSupport.h"
#include "ui/ScopedEnvironment.h"
#include "ui/UiTestSupport.h"
#include "ui/Editor.h"

#include <cstdlib>

TEST (EditorRenderer, ACpuRasteriserContextIsLetGoAndTheEditorStillPaints)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    auto editor = std::make_unique<quarlow::ui::Editor> (processor);
    editor->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    editor->setVisible (true);

    const bool letGo = quarlow::test::pumpMessagesUntil ([&] { return editor->hasStartedOpenGL() && ! editor->isPaintingThroughOpenGL(); });
    if (! letGo)
        GTEST_SKIP() << "this display's OpenGL is a graphics driver (or none came up)";

    // Painting goes on without the context: a snapshot shows the page, not an empty image.
    const auto image = editor->createComponentSnapshot (editor->getLocalBounds());
    const juce::Image::BitmapData pixels (image, juce::Image::BitmapData::readOnly);
    EXPECT_GT (pixels.getPixelColour (image.getWidth() / 2, image.getHeight() / 2).getAlpha(), 0);
    editor->removeFromDesktop();
    editor.reset();
}

// Contexts come up one at a time: an editor the host creates but never shows must not hold back
// the turn of one it shows. The hidden one takes its turn once it is shown in its turn.
TEST (EditorRenderer, AnEditorNeverShownHoldsBackNoOtherEditorsOpenGL)
{
    if (! quarlow::test::hasDisplay())
        GTEST_SKIP() << "needs a display ($DISPLAY is not set)";

    quarlow::test::ScopedSettingsFolder folder;
    QuarlowAudioProcessor hiddenProcessor, shownProcessor;
    auto hidden = std::make_unique<quarlow::ui::Editor> (hiddenProcessor);
    auto shown = std::make_unique<quarlow::ui::Editor> (shownProcessor);
    quarlow::test::catchUp();
    EXPECT_FALSE (hidden->hasStartedOpenGL()) << "nothing starts before the editor is on screen";

    shown->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    shown->setVisible (true);
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return shown->hasStartedOpenGL(); }));
    EXPECT_FALSE (hidden->hasStartedOpenGL());
    shown->removeFromDesktop();
    shown.reset();

    hidden->addToDesktop (juce::ComponentPeer::windowAppearsOnTaskbar);
    hidden->setVisible (true);
    EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return hidden->hasStartedOpenGL(); }));
    hidden->removeFromDesktop();
    hidden.reset();
}
