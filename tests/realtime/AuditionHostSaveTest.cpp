// A host saves the state on its own thread while the editor auditions presets: every save must
// hold the user's sound, never the one lent for the preview. Run under the thread sanitizer this
// also finds races between the audition and the host's state calls.
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/StateBytes.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace quarlow::test
{
TEST (AuditionAcrossThreads, HostSavesDuringPreviewsStoreTheUserSound)
{
    QuarlowAudioProcessor processor;
    processor.apvts.getParameter ("drive")->setValueNotifyingHost (0.3f);
    processor.setPresetNameAndSource ("mine", "user:/tmp/mine.xml");
    const auto userState = saveState (processor);

    std::vector<std::unique_ptr<juce::XmlElement>> candidates;
    for (const char* name : { "reese_classic.xml", "init_pad.xml", "acid_squelch.xml" })
        candidates.push_back (presets::loadFactoryPresetXml (name));

    std::atomic<bool> done { false };
    std::atomic<int> saves { 0 }, mismatches { 0 };
    std::thread host ([&] {
        while (! done.load())
        {
            if (saveState (processor) != userState)
                mismatches.fetch_add (1);
            saves.fetch_add (1);
        }
    });

    for (int i = 0; i < 60 || saves.load() < 20; ++i)
    {
        const auto& xml = candidates[static_cast<size_t> (i) % candidates.size()];
        ASSERT_NE (xml, nullptr);
        const int token = processor.beginAudition (*xml);
        ASSERT_NE (token, 0);
        processor.endAudition (token);
    }
    done.store (true);
    host.join();

    EXPECT_GT (saves.load(), 0);
    EXPECT_EQ (mismatches.load(), 0);
    EXPECT_EQ (saveState (processor), userState);
}
} // namespace quarlow::test
