#include "ui/themes/AppearanceState.h"
#include "ui/themes/ThemeRefresh.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

// One step of the brightness slider as the editor runs it: the built-in theme written again,
// brightness and contrast applied, the tokens published, and the walk over an editor's worth of
// labels (2,000, half of them tagged with a token name). Run with
//   quarlow_bench --benchmark_filter=ThemeBrightnessStep
// and read the median line.
namespace
{
void ThemeBrightnessStep (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI gui;
    juce::Component root;
    std::vector<std::unique_ptr<juce::Label>> labels;
    for (int i = 0; i < 2000; ++i)
    {
        auto label = std::make_unique<juce::Label> (juce::String(), i % 3 == 0 ? "CUTOFF" : "Resonance");
        if (i % 2 == 0)
            label->getProperties().set ("quarlow.theme.label", "accent.display");
        root.addChildComponent (*label);
        labels.push_back (std::move (label));
    }

    quarlow::ui::AppearanceState appearance;
    appearance.themeName = "graphiteBloom";
    int step = 0;
    for (auto _ : state)
    {
        appearance.brightness = -0.1f + 0.01f * static_cast<float> (step++ % 21);
        quarlow::ui::applyAppearance (appearance, true, std::nullopt);
        quarlow::ui::refreshThemedTree (root);
    }
}
} // namespace

BENCHMARK (ThemeBrightnessStep)->Unit (benchmark::kMillisecond)->Repetitions (9)->ReportAggregatesOnly (true);
