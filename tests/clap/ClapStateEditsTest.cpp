// Edits of the saved state beside the parameters reach a CLAP host as its state's mark_dirty: once
// per edit, and never for a state the host loads itself, so a session just reopened stays
// unmodified.
#include "MemoryStreams.h"
#include "PluginUnderTest.h"
#include "TestHost.h"
#include "WrappedProcessor.h"
#include "processor/QuarlowAudioProcessor.h"

#include <gtest/gtest.h>

#include <functional>

using namespace quarlow::clap_test;

namespace
{
struct ClapStateEdits : public WrappedTest<QuarlowAudioProcessor>
{
    TestHost& host = wrapped.host;

    std::vector<std::uint8_t> saveState()
    {
        MemoryOutputStream stream;
        EXPECT_TRUE (plugin.state->save (plugin.plugin, stream.get()));
        return stream.bytes;
    }
};
} // namespace

TEST_F (ClapStateEdits, EachEditBesideTheParametersMarksTheHostsStateDirtyOnce)
{
    plugin.start();
    struct Row
    {
        const char* name;
        std::function<void()> edit;
    };
    const Row rows[] = {
        { "a note in the pattern", [this] { processor.setPatternStep (2, 45, false, false, 0.8f); } },
        { "the pattern's bars", [this] { processor.setPatternLength (64); } },
        { "a macro renamed", [this] { processor.setMacroName (3, "SHINE"); } },
        { "a controller learnt",
          [this]
          {
              processor.beginMidiLearn ("filterCutoff");
              InputEvents in;
              in.midi (0, 0xB0, 74, 100);
              plugin.process (output, 256, &in);
              // The processor's tick on the host's main thread.
              processor.passControllerValuesToHost();
          } },
    };
    for (const auto& row : rows)
    {
        const int before = host.markDirtyCalls.load();
        row.edit();
        EXPECT_EQ (host.markDirtyCalls.load(), before + 1) << row.name;
        // Nothing else waits to mark it again.
        plugin.plugin->on_main_thread (plugin.plugin);
        processor.passControllerValuesToHost();
        EXPECT_EQ (host.markDirtyCalls.load(), before + 1) << row.name;
    }
    EXPECT_FALSE (host.logged ("wrong thread"));
}

TEST_F (ClapStateEdits, AStateTheHostLoadsMarksNothing)
{
    plugin.start();
    processor.setPatternStep (0, 40, false, true, 0.9f);
    processor.setMacroName (0, "BITE");
    const auto saved = saveState();

    const int before = host.markDirtyCalls.load();
    MemoryInputStream in (saved);
    ASSERT_TRUE (plugin.state->load (plugin.plugin, in.get()));
    plugin.process (output, 256);
    plugin.plugin->on_main_thread (plugin.plugin);
    processor.passControllerValuesToHost();
    EXPECT_EQ (host.markDirtyCalls.load(), before);
    EXPECT_EQ (processor.getPatternStepNote (0), 40);
    EXPECT_EQ (processor.getMacroName (0), "BITE");
}
