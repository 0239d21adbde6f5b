// Editors beside each other and one after another on processors that render meanwhile: edits
// reach every editor of the processor, closing one in any order leaves the other working, both
// editors' settings survive, and opening and closing many times leaves nothing behind.
#include "ComponentSearch.h"
#include "RenderingThread.h"
#include "ScopedEnvironment.h"
#include "UiTestSupport.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/Editor.h"
#include "ui/views/WorkspaceHost.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace
{
using quarlow::test::ScopedSettingsFolder;
using quarlow::ui::Editor;

// The sliders of the page in tree order: two editors of one build hold them in the same order.
std::vector<juce::Slider*> pageSliders (Editor& editor, quarlow::ui::MainPage page)
{
    editor.showPage (page);
    auto* component = editor.getWorkspace()->getPage (page);
    std::vector<juce::Slider*> sliders;
    for (auto* slider : quarlow::test::findAll<juce::Slider> (*component))
        if (slider->isEnabled() && slider->getMaximum() > slider->getMinimum())
            sliders.push_back (slider);
    return sliders;
}

// A value of the slider's range far from where it stands.
double farValue (const juce::Slider& slider)
{
    const double middle = 0.5 * (slider.getMinimum() + slider.getMaximum());
    return slider.getValue() < middle ? slider.getMaximum() : slider.getMinimum();
}

// Still working: switches every page, paints, and takes an edit on the Sound page.
void expectWorking (Editor& editor)
{
    for (int page = quarlow::ui::mainPageCount - 1; page >= 0; --page)
        editor.showPage (static_cast<quarlow::ui::MainPage> (page));
    EXPECT_FALSE (quarlow::test::isBlank (quarlow::test::paintComponent (editor)));
    auto sliders = pageSliders (editor, quarlow::ui::pageSound);
    ASSERT_FALSE (sliders.empty());
    const double target = farValue (*sliders.front());
    sliders.front()->setValue (target, juce::sendNotificationSync);
    EXPECT_NEAR (sliders.front()->getValue(), target, 1e-6 * (sliders.front()->getMaximum() - sliders.front()->getMinimum()) + 1e-9);
}

TEST (TwoEditors, EditsInOneShowInTheOtherOfTheSameProcessorWithinARefresh)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::test::RenderingThread audio (processor);
    Editor a (processor), b (processor);

    for (auto page : { quarlow::ui::pageSound, quarlow::ui::pageEffects, quarlow::ui::pageMatrix })
    {
        SCOPED_TRACE (static_cast<int> (page));
        auto fromA = pageSliders (a, page);
        auto inB = pageSliders (b, page);
        ASSERT_EQ (fromA.size(), inB.size());
        for (size_t i = 0; i < fromA.size(); i += 7) // a spread of the page's controls keeps this quick
        {
            const double target = farValue (*fromA[i]);
            fromA[i]->setValue (target, juce::sendNotificationSync);
            const double shown = fromA[i]->getValue();
            const double tolerance = 1e-4 * (fromA[i]->getMaximum() - fromA[i]->getMinimum());
            EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return std::abs (inB[i]->getValue() - shown) <= tolerance; }))
                << "slider " << i << " (" << fromA[i]->getName() << ") shows " << inB[i]->getValue() << " in the other editor, not "
                << shown;
        }
    }
}

TEST (TwoEditors, ClosingEitherInEitherOrderLeavesTheOtherWorking)
{
    for (bool sameProcessor : { true, false })
    {
        for (bool closeFirstOpened : { true, false })
        {
            SCOPED_TRACE (juce::String (sameProcessor ? "one processor" : "two processors") + (closeFirstOpened ? ", first closed" : ", second closed"));
            ScopedSettingsFolder folder;
            QuarlowAudioProcessor p1, p2;
            quarlow::test::RenderingThread audio1 (p1), audio2 (p2);
            auto a = std::make_unique<Editor> (p1);
            auto b = std::make_unique<Editor> (sameProcessor ? p1 : p2);
            a->showPage (quarlow::ui::pageMatrix);
            b->showOverlay (Editor::overlaySettings);

            auto& closing = closeFirstOpened ? a : b;
            auto& staying = closeFirstOpened ? b : a;
            closing.reset();
            quarlow::test::catchUp();
            expectWorking (*staying);
            quarlow::test::catchUp();
            staying.reset();
        }
    }
}

TEST (TwoEditors, EditorsRunTheProcessorsTickOnTheirFramesUntilTheLastCloses)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    processor.prepareToPlay (48000.0, 256);
    ASSERT_TRUE (processor.isTickingItself());
    auto a = std::make_unique<Editor> (processor);
    auto b = std::make_unique<Editor> (processor);
    EXPECT_FALSE (processor.isTickingItself());

    // A learnt controller's value still reaches the tree while the editors tick for the processor.
    processor.beginMidiLearn ("filterReso");
    juce::AudioBuffer<float> buffer (2, 256);
    for (const int value : { 30, 100 })
    {
        juce::MidiBuffer midi;
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 20, value), 0);
        processor.processBlock (buffer, midi);
        const float expected = (float) value / 127.0f;
        EXPECT_TRUE (quarlow::test::pumpMessagesUntil ([&] { return std::abs (processor.apvts.getParameter ("filterReso")->getValue() - expected) < 1.0e-5f; }))
            << "controller value " << value;
        if (value == 30)
            a.reset(); // one editor gone: the other still ticks
        EXPECT_FALSE (processor.isTickingItself());
    }
    b.reset();
    EXPECT_TRUE (processor.isTickingItself());
    processor.releaseResources();
}

TEST (TwoEditors, OfTwoProcessorsAnEditReachesOnlyItsOwn)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor p1, p2;
    Editor a (p1), b (p2);
    auto fromA = pageSliders (a, quarlow::ui::pageSound);
    auto inB = pageSliders (b, quarlow::ui::pageSound);
    ASSERT_FALSE (fromA.empty());
    ASSERT_EQ (fromA.size(), inB.size());
    const double before = inB.front()->getValue();
    fromA.front()->setValue (farValue (*fromA.front()), juce::sendNotificationSync);
    quarlow::test::catchUp();
    EXPECT_EQ (inB.front()->getValue(), before);
}

TEST (TwoEditors, SettingsWrittenByBothSurvive)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor p1, p2;
    {
        auto a = std::make_unique<Editor> (p1);
        auto b = std::make_unique<Editor> (p2);
        a->setDisplayScale (1.25f);
        b->setTooltipsEnabled (false);
        b->showPage (quarlow::ui::pageEffects);
        a.reset();
        b.reset();
    }
    EXPECT_FLOAT_EQ (folder.read ("displayScale").getFloatValue(), 1.25f);
    EXPECT_EQ (folder.read ("showTooltips"), "0");
    EXPECT_EQ (folder.read ("activePage"), juce::String (static_cast<int> (quarlow::ui::pageEffects)));

    Editor reopened (p1);
    EXPECT_FLOAT_EQ (reopened.getDisplayScale(), 1.25f);
    EXPECT_FALSE (reopened.areTooltipsEnabled());
}

// Resident memory of the process in bytes.
long residentBytes()
{
    long pages = 0, resident = 0;
    if (auto* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose (statm);
    }
    return resident * sysconf (_SC_PAGESIZE);
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool builtWithAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool builtWithAddressSanitizer = true;
#else
constexpr bool builtWithAddressSanitizer = false;
#endif
#else
constexpr bool builtWithAddressSanitizer = false;
#endif

TEST (EditorLifetime, OpeningAndClosingTwoHundredTimesOnARenderingProcessorLeavesNothingBehind)
{
    ScopedSettingsFolder folder;
    QuarlowAudioProcessor processor;
    quarlow::test::RenderingThread audio (processor);
    const int desktopComponents = juce::Desktop::getInstance().getNumComponents();

    constexpr int warmUp = 20, total = 200;
    long settled = 0;
    for (int i = 0; i < total; ++i)
    {
        if (i == warmUp)
            settled = residentBytes();
        auto editor = std::make_unique<Editor> (processor);
        // Each opening lands on another page or overlay, so every part is built, shown and torn down.
        editor->showPage (static_cast<quarlow::ui::MainPage> (i % quarlow::ui::mainPageCount));
        if (i % 3 == 1)
            editor->showOverlay (static_cast<Editor::OverlayKind> (1 + (i / 3) % 3));
        quarlow::test::catchUp(); // its async updates and pending parameter changes get a turn
        editor.reset();
    }
    quarlow::test::catchUp();
    const long grown = residentBytes() - settled;

    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), desktopComponents);
    // Noise of the allocator and the framework's caches stays well under this; an editor's worth
    // of memory kept per opening (megabytes) does not. The address sanitizer holds freed memory back
    // on purpose (its quarantine), so there the leak check speaks instead.
    if (! builtWithAddressSanitizer) {
        EXPECT_LT (grown, 24L * 1024 * 1024) << "grew by " << grown / 1024 << " KB over " << total - warmUp << " openings";
    }

    // Every listener an editor registered is gone: changes the processor announces now reach
    // nothing freed (the address sanitizer build reports any that do).
    for (auto* parameter : processor.getParameters())
        parameter->setValueNotifyingHost (1.0f - parameter->getValue());
    processor.macroChangeBroadcaster.sendSynchronousChangeMessage();
    processor.patternChangeBroadcaster.sendSynchronousChangeMessage();
    quarlow::test::catchUp();
    EXPECT_GT (audio.blocksRendered(), 0);
}
} // namespace
