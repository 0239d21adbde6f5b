#include "processor/QuarlowAudioProcessor.h"
#include "ui/views/FxPage.h"

#include <benchmark/benchmark.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
// What opening the Effects page costs: building its seven cards, laying it out at the base size
// and painting it once at scale 1.0.
void FxPageBuildAndFirstPaint (benchmark::State& state)
{
    juce::ScopedJuceInitialiser_GUI juceInit;
    QuarlowAudioProcessor processor;
    for (auto _ : state)
    {
        quarlow::ui::widgets::FxPage page (processor);
        page.setBounds (0, 0, 1336, 776);
        auto image = page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f);
        benchmark::DoNotOptimize (image.getPixelAt (668, 388));
    }
}
BENCHMARK (FxPageBuildAndFirstPaint)->Unit (benchmark::kMillisecond);
} // namespace
