#include "UiTestSupport.h"
#include "support/AllocationGuard.h"
#include "tessik/widgets/AsyncParamListener.h"
#include "tessik/widgets/ChoiceDropdown.h"
#include "tessik/widgets/ComboBox.h"
#include "tessik/widgets/FrameClock.h"
#include "tessik/widgets/InlineChipSlider.h"
#include "tessik/widgets/InlineChipToggle.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "tessik/widgets/ScrubField.h"
#include "tessik/widgets/Toggle.h"

#include <thread>

namespace
{
using namespace tessik::widgets;

// A widget bound to a parameter of the tree, and what it shows: a slider's value, a button's
// state (0 or 1), a box's selected index.
struct BoundWidget
{
    std::unique_ptr<juce::Component> widget;
    std::function<float()> shown;
};

struct BindingCase
{
    const char* name;
    const char* parameterId;
    float newValue; // normalised
    float shownAfter;
    std::function<BoundWidget (juce::AudioProcessorValueTreeState&, const juce::String&)> bind;
};

void PrintTo (const BindingCase& c, std::ostream* os)
{
    *os << c.name;
}

template <typename SliderType, typename... Args>
BoundWidget boundSlider (juce::AudioProcessorValueTreeState& tree, const juce::String& id, Args... args)
{
    auto slider = std::make_unique<SliderType> (args...);
    slider->attachToParameter (tree, id);
    auto* s = slider.get();
    return { std::move (slider), [s] { return (float) s->getValue(); } };
}

template <typename ButtonType>
BoundWidget boundButton (juce::AudioProcessorValueTreeState& tree, const juce::String& id)
{
    auto button = std::make_unique<ButtonType> ("Bound");
    button->attachToParameter (tree, id);
    auto* b = button.get();
    return { std::move (button), [b] { return b->getToggleState() ? 1.0f : 0.0f; } };
}

const std::vector<BindingCase>& bindingCases()
{
    static const std::vector<BindingCase> cases {
        { "Knob", "a", 0.75f, 0.75f, [] (auto& tree, auto& id) { return boundSlider<Knob> (tree, id, 1, false, false); } },
        { "ScrubField", "a", 0.75f, 0.75f, [] (auto& tree, auto& id) { return boundSlider<ScrubField> (tree, id, 1, false); } },
        { "InlineChipSlider", "a", 0.75f, 0.75f,
          [] (auto& tree, auto& id) { return boundSlider<InlineChipSlider> (tree, id, juce::String ("Bound")); } },
        { "Toggle", "a", 1.0f, 1.0f, [] (auto& tree, auto& id) { return boundButton<Toggle> (tree, id); } },
        { "InlineChipToggle", "a", 1.0f, 1.0f, [] (auto& tree, auto& id) { return boundButton<InlineChipToggle> (tree, id); } },
        { "ComboBox", "mode", 2.0f / 3.0f, 2.0f,
          [] (auto& tree, auto& id)
          {
              auto box = std::make_unique<tessik::widgets::ComboBox>();
              box->addItemList ({ "Saw", "Square", "Pulse", "Sine" }, 1);
              box->attachToParameter (tree, id);
              auto* b = box.get();
              return BoundWidget { std::move (box), [b] { return (float) b->getSelectedItemIndex(); } };
          } },
        { "ChoiceDropdown", "mode", 2.0f / 3.0f, 2.0f,
          [] (auto& tree, auto& id)
          {
              auto dropdown = std::make_unique<ChoiceDropdown> (tree, id, "Bound");
              auto* d = dropdown.get();
              return BoundWidget { std::move (dropdown), [d] { return (float) d->getComboBox().getSelectedItemIndex(); } };
          } },
    };
    return cases;
}

// Runs every message waiting in the queue, without waiting for more.
void dispatchWaitingMessages()
{
    for (int i = 0; i < 1000 && juce::dispatchNextMessageOnSystemQueue (true); ++i)
    {
    }
}

class BoundWidgetThreads : public ::testing::TestWithParam<BindingCase>
{
};

// A host's automation reaches the widget from the audio thread: that thread must only raise a
// flag (posting a message locks the queue and may allocate), and the message thread shows the
// value when the parameter change pump runs.
TEST_P (BoundWidgetThreads, ChangeOnAnotherThreadPostsNothingAndShowsOnceThePumpDelivers)
{
    const auto& c = GetParam();
    quarlow::test::TreeHolder holder;
    auto& parameter = holder.param (c.parameterId);
    auto bound = c.bind (holder.tree, c.parameterId);
    const float shownBefore = bound.shown();
    ASSERT_NE (shownBefore, c.shownAfter);

    // Registered after the binding, it is delivered in the same pump run: while it has heard
    // nothing, the pump has not run since the change.
    int pumpRuns = 0;
    AsyncParamListener witness (holder.tree, { c.parameterId }, [&pumpRuns] { ++pumpRuns; });

    // A frame puts the clock's own next frame (and so the pump) an interval away; should the
    // pump still run before the check (a stalled machine), the round proves nothing and repeats.
    bool checked = false;
    for (int round = 0; round < 10 && ! checked; ++round)
    {
        parameter.setValueNotifyingHost (0.0f);
        parameter_change_pump::deliverPending();
        dispatchWaitingMessages();
        FrameClock::shared().frame();
        pumpRuns = 0;

        std::size_t allocations = 99;
        std::thread ([&] {
            quarlow::test::AllocationGuard guard;
            parameter.setValueNotifyingHost (c.newValue);
            allocations = guard.allocations();
        }).join();
        EXPECT_EQ (allocations, 0u);
        dispatchWaitingMessages();
        if (pumpRuns != 0)
            continue;
        checked = true;
        EXPECT_EQ (bound.shown(), shownBefore) << "a message posted by the changing thread updated the widget";
    }
    ASSERT_TRUE (checked);

    parameter_change_pump::deliverPending();
    EXPECT_EQ (pumpRuns, 1);
    EXPECT_EQ (bound.shown(), c.shownAfter);

    // On the message thread the widget follows at once, as before.
    parameter.setValueNotifyingHost (0.0f);
    EXPECT_EQ (bound.shown(), shownBefore);
}

INSTANTIATE_TEST_SUITE_P (EachWidget, BoundWidgetThreads, ::testing::ValuesIn (bindingCases()),
                          [] (const auto& testParam) { return std::string (testParam.param.name); });
} // namespace
