#pragma once

#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"

class QuarlowAudioProcessor;

namespace quarlow::ui::matrix
{
// Makes a card's control a modulation destination: registers it with the current control
// registry and fills its hooks (source drops, "Modulate from" with its depth slider, "Remove
// modulation", rings, dots and colour, MIDI learn, "Reveal in matrix"). Wiring the control again
// replaces all of it. A destination that is no route destination (0, "OFF", for a parameter no
// route moves) makes it no destination: it keeps only MIDI learn. The processor must outlive the
// control.
void wireKnob (tessik::widgets::Knob& knob, QuarlowAudioProcessor& processor, const juce::String& parameterId, int destination);
void wireScrubField (tessik::widgets::ScrubField& field, QuarlowAudioProcessor& processor, const juce::String& parameterId,
                     int destination);

// The same for a control whose parameter may have no destination: wires it with the parameter's
// destination when there is one, else leaves it alone.
void wireKnobIfModulatable (tessik::widgets::Knob& knob, QuarlowAudioProcessor& processor, const juce::String& parameterId);
void wireScrubFieldIfModulatable (tessik::widgets::ScrubField& field, QuarlowAudioProcessor& processor,
                                  const juce::String& parameterId);
} // namespace quarlow::ui::matrix
