#pragma once

// The editor of the built module inside a window that another program owns: a host process of its
// own (tests/embedding/ClapEmbeddingHost.cpp) embeds it in a plain X window, and the mouse and keys
// come from the display server, as a person's would. What the user typed is read back from the
// state the host saves. A reference editor in this program, at the same size, tells where things
// are on the screen. Run as a window of a host's own (the window manager gives it the focus), and
// as a toolkit's window that takes the focus back whenever a child of it takes it.
#include "EmbeddingHostProcess.h"
#include "HostedSynth.h"
#include "ServerInput.h"
#include "ui/ComponentSearch.h"
#include "ui/Editor.h"
#include "tessik/widgets/Knob.h"

#include <chrono>
#include <functional>
#include <string>

namespace quarlow::clap_test
{
inline constexpr auto deadline = std::chrono::seconds (20);

// The host's plug-in as its saved state shows it.
struct SavedSynth
{
    std::unique_ptr<QuarlowAudioProcessor> processor = std::make_unique<QuarlowAudioProcessor>();

    float value (const char* parameterId) const
    {
        return processor->apvts.getRawParameterValue (parameterId)->load();
    }
};

// The reference editor is on no screen: what shows there is what is visible up to the editor.
inline bool shows (juce::Component& component, juce::Component& root)
{
    for (auto* c = &component; c != nullptr && c != &root; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

template <typename T>
inline T* findShowing (juce::Component& root, const std::function<bool (T&)>& matches)
{
    for (auto* candidate : test::findAll<T> (root))
        if (shows (*candidate, root) && matches (*candidate))
            return candidate;
    return nullptr;
}

class EditorInForeignWindow : public OnDisplay, public ::testing::WithParamInterface<const char*>
{
protected:
    void SetUp() override
    {
        OnDisplay::SetUp();
        if (IsSkipped())
            return;
        if (! input.isAvailable())
            GTEST_SKIP() << "the display has no test extension";
        host = std::make_unique<EmbeddingHostProcess> (GetParam());
        ASSERT_TRUE (host->isShowing()) << host->failure();
        ASSERT_TRUE (reference.create());
        ASSERT_EQ (reference.size(), Size (host->width(), host->height())) << "the reference editor must lie as the host's does";
        editor = dynamic_cast<ui::Editor*> (reference.editor());
        ASSERT_NE (editor, nullptr);
        origin = input.screenOrigin (host->windowId());
        ASSERT_TRUE (host->sync());
    }

    // A point of a component of the reference editor, on the screen in the host's window.
    std::pair<int, int> onScreen (juce::Component& component, juce::Point<int> local) const
    {
        const auto inWindow = reference.pluginWindow()->getLocalPoint (&component, local);
        return { origin.first + inWindow.x, origin.second + inWindow.y };
    }

    void click (juce::Component& component)
    {
        const auto [x, y] = onScreen (component, component.getLocalBounds().getCentre());
        input.click (x, y);
        ASSERT_TRUE (host->sync());
    }

    void doubleClick (juce::Component& component, juce::Point<int> local)
    {
        const auto [x, y] = onScreen (component, local);
        input.doubleClick (x, y);
        ASSERT_TRUE (host->sync());
    }

    // A click (or a double-click at a point) that opens a text field there, then waits until the
    // host's editor shows it: keys typed before the field is open go elsewhere.
    ::testing::AssertionResult clickOpeningField (juce::Component& component)
    {
        const auto before = shownAt (component);
        const auto [x, y] = onScreen (component, component.getLocalBounds().getCentre());
        input.click (x, y);
        return showsAt (component, before, false);
    }
    ::testing::AssertionResult doubleClickOpeningField (juce::Component& component, juce::Rectangle<int> area)
    {
        const auto before = shownAt (component, area);
        const auto [x, y] = onScreen (component, area.getCentre());
        input.doubleClick (x, y);
        return showsAt (component, before, false, area);
    }

    void type (const std::string& text)
    {
        input.type (text);
        ASSERT_TRUE (host->sync());
    }

    void key (const char* name)
    {
        input.key (name);
        ASSERT_TRUE (host->sync());
    }

    SavedSynth saved()
    {
        SavedSynth synth;
        const auto bytes = host->savedState();
        if (! bytes.empty())
            synth.processor->setStateInformation (bytes.data(), static_cast<int> (bytes.size()));
        return synth;
    }

    // Reads the host's state until it holds, for up to the deadline.
    ::testing::AssertionResult savedStateComesTo (const std::function<bool (const SavedSynth&)>& holds, const char* what)
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end)
        {
            if (! host->sync())
                return ::testing::AssertionFailure() << "the host stopped answering";
            if (holds (saved()))
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the saved state never showed " << what;
    }

    // Somewhere in the editor that takes no keys: a click there ends a field that is still open.
    void clickAway() { click (*editor->getChildComponent (0)); }

    void moveInto (juce::Component& component)
    {
        const auto [x, y] = onScreen (component, component.getLocalBounds().getCentre());
        input.moveTo (x, y);
        ASSERT_TRUE (host->sync());
    }

    // The showing knob bound to the parameter, once the host's editor has painted its value's text
    // (a double-click before that finds no value there to type over); null when none shows.
    tessik::widgets::Knob* knobWithPaintedValue (const char* parameterId)
    {
        auto* knob = findShowing<tessik::widgets::Knob> (*editor, [parameterId] (auto& k) { return k.getParameterId() == parameterId; });
        if (knob == nullptr)
            return nullptr;
        // A knob places its value's text as it paints it.
        reference.pluginWindow()->createComponentSnapshot (reference.pluginWindow()->getLocalBounds());
        const auto text = knob->getValueTextBounds();
        if (text.isEmpty())
            return nullptr;
        const auto [x, y] = onScreen (*knob, text.getTopLeft());
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (! input.showsDetailIn (x, y, text.getWidth(), text.getHeight()))
            if (std::chrono::steady_clock::now() > end || ! host->sync())
                return nullptr;
        return host->sync() ? knob : nullptr;
    }

    // What the host's editor shows in an area of a component (all of it by default).
    std::vector<unsigned long> shownAt (juce::Component& component, juce::Rectangle<int> area = {})
    {
        if (area.isEmpty())
            area = component.getLocalBounds();
        const auto [x, y] = onScreen (component, area.getTopLeft());
        return input.pixels (x, y, area.getWidth(), area.getHeight());
    }

    // Waits until the host's editor shows, in that area of the component, what is expected or
    // (when `same` is false) anything else.
    ::testing::AssertionResult showsAt (juce::Component& component, const std::vector<unsigned long>& expected, bool same,
                                        juce::Rectangle<int> area = {})
    {
        const auto end = std::chrono::steady_clock::now() + deadline;
        while (std::chrono::steady_clock::now() < end)
        {
            if (! host->sync())
                return ::testing::AssertionFailure() << "the host stopped answering";
            if ((shownAt (component, area) == expected) == same)
                return ::testing::AssertionSuccess();
        }
        const auto last = shownAt (component, area);
        std::size_t differing = 0;
        for (std::size_t i = 0; i < last.size() && i < expected.size(); ++i)
            differing += last[i] != expected[i] ? 1 : 0;
        return ::testing::AssertionFailure() << (same ? "the picture never came back" : "the picture never changed") << " ("
                                             << differing << " of " << last.size() << " pixels differ)";
    }

    // Whether the keyboard focus is on the host's own window, not in the plug-in's window inside it
    // nor in another program's.
    bool focusIsTheHosts() const { return input.focus() == host->windowId(); }

    ServerInput input;
    OwnSettingsFolder settingsFolderForBoth;
    std::unique_ptr<EmbeddingHostProcess> host;
    HostedSynth reference;
    ui::Editor* editor = nullptr;
    std::pair<int, int> origin;
};

// The two kinds of host window, as the parameter names them.
inline std::string hostName (const ::testing::TestParamInfo<const char*>& host)
{
    return host.param[0] == '\0' ? "PlainWindow" : "WindowKeepingTheFocus";
}
} // namespace quarlow::clap_test
