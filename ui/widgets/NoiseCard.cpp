/*
 * Configures PoweredSourceCard as the noise source, supplying its texts, a colour dropdown and the
 * level and cutoff formatters.
 */
#include "ui/widgets/NoiseCard.h"
#include "parameters/ParameterTable.h"

#include "processor/QuarlowAudioProcessor.h"
#include "ui/widgets/SoundValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{
// Runs before the base class is built, so it takes the processor and not the card. The caller
// receives ownership of the dropdown.
std::unique_ptr<tessik::widgets::ChoiceDropdown> makeColourDropdown (QuarlowAudioProcessor& p)
{
    auto dropdown = std::make_unique<tessik::widgets::ChoiceDropdown> (p.apvts, params::noiseColour.id, "Noise colour");
    dropdown->getComboBox().setTooltip ("Noise colour: white, pink, or brown");
    return dropdown;
}

PoweredSourceCard::Texts noiseTexts()
{
    return { "NOISE", "Noise generator", "Noise enable", "Toggle Noise generator. When off the level is at -inf dB.",
             params::noiseLevel.id, "Noise level", params::noiseHpf.id, "HPF", "Noise high-pass cutoff" };
}
} // namespace

NoiseCard::NoiseCard (QuarlowAudioProcessor& p)
    : PoweredSourceCard (p, noiseTexts(), makeColourDropdown (p), decibelText, hertzText)
{
    // Called from the body, when the base and its controls are already constructed.
    applyInitialPowerState();
}
} // namespace quarlow::ui::widgets
