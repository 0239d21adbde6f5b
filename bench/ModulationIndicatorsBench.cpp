#include "dsp/modulation/ModDestinationTable.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/Knob.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/matrix/ModulationIndicators.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

// One step of the editor's 20 Hz modulation-ring refresh over 64 wired knobs, with the default
// sound's matrix (some slots and macros routed) and two macros moved.
namespace
{
void ModulationIndicators64Knobs (benchmark::State& state)
{
    const juce::ScopedJuceInitialiser_GUI gui;
    QuarlowAudioProcessor processor;
    processor.setMacroValue (0, 0.4f, 1);
    processor.setMacroValue (2, 0.7f, 1);

    quarlow::ui::matrix::ControlRegistry registry;
    std::vector<std::unique_ptr<tessik::widgets::Knob>> knobs;
    const auto& table = quarlow::dsp::modDestinationParameterTable;
    for (size_t i = 0; i < 64; ++i)
    {
        knobs.push_back (std::make_unique<tessik::widgets::Knob> (1, false, false));
        registry.registerKnob (*knobs.back(), table[i % table.size()].destination);
    }

    for (auto _ : state)
        quarlow::ui::matrix::refreshModulationIndicators (processor, registry);
}
} // namespace

BENCHMARK (ModulationIndicators64Knobs)->Unit (benchmark::kMicrosecond);
