// Two instances' editors in windows of one host (tests/host/vst3host): a click into a field of
// either takes the keys at once, whichever instance had them before. Keys come through the
// display server, or, from a host whose window takes the keyboard back (Ardour), through the
// plug-in API.
#include "Vst3TypedValueFixture.h"

namespace quarlow::vst3_host
{
namespace
{
class TwoEditors : public TypedValue
{
protected:
    void typeInto (EmbeddedEditor& target, const char* text, bool thenReturn)
    {
        if (keysThroughThePluginApi())
        {
            typeThroughThePluginApi (target, text);
            if (thenReturn)
                returnThroughThePluginApi (target);
            return;
        }
        ASSERT_TRUE (loop.runUntil ([&] { return pluginHoldsTheFocus (target); })) << "the field never got the keyboard";
        input.type (text);
        if (thenReturn)
            input.key ("Return");
    }
};

TEST_P (TwoEditors, AFieldOfEitherTakesTheKeysWhicheverHadThemBefore)
{
    ASSERT_NO_FATAL_FAILURE (openEditor (keysThroughThePluginApi()));
    PluginInstance second (loadedModule());
    ASSERT_TRUE (second.isReady()) << second.failure();
    EmbeddedEditor secondEditor (second, *display, loop, runLoop, keysThroughThePluginApi());
    ASSERT_TRUE (paints (secondEditor));
    ASSERT_TRUE (paints (secondEditor, host::places::cutoffValueArea));

    // The second instance's field has the keys and stays open while the user goes to the first
    // instance's window and into its field.
    ASSERT_NO_FATAL_FAILURE (openCutoffField (secondEditor));
    ASSERT_NO_FATAL_FAILURE (typeInto (secondEditor, "800", false));
    ASSERT_TRUE (paintsAgainWhenShownAgain (*editor)) << "the first editor never came to the front";
    ASSERT_TRUE (paints (*editor, host::places::cutoffValueArea));
    ASSERT_NO_FATAL_FAILURE (openCutoffField (*editor));
    ASSERT_NO_FATAL_FAILURE (typeInto (*editor, "300", true));

    EXPECT_TRUE (cutoffComesTo (*synth, "300")) << "the first instance's field took no keys";
    EXPECT_TRUE (cutoffComesTo (second, "800")) << "the second instance's field lost what it was given";
}

INSTANTIATE_TEST_SUITE_P (Hosts, TwoEditors, ::testing::Values (Keys::throughTheServer, Keys::throughThePluginApi), keysName);
} // namespace
} // namespace quarlow::vst3_host
