/*
 * Brings the registered controls' indicators in line with the matrix and with the parameter armed
 * for MIDI learn. A refresh prunes the registry, syncs the learn indicators, reads the routes once
 * into sums, routed flags and hashes per destination, then hands each control the values of its
 * own destination. RouteParameters keeps the parameter pointers, so a caller that refreshes
 * repeatedly can pass the same object and skip the lookups by id. The drop highlights work apart
 * from this, on the same registry entries.
 */
#include "ModulationIndicators.h"

#include "ControlRegistry.h"
#include "RouteOperations.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ScrubField.h"
#include "ui/ParameterAccess.h"

#include <cmath>
#include <cstring>

namespace quarlow::ui::matrix
{
namespace
{
// Destination 0 is no destination and a missing choice parameter reads as -1; both fail here,
// which keeps them from being used as array subscripts.
bool isIndex (int d) { return d >= 1 && d < DestinationModulation::size; }

// Folds one value into a running hash. The order of calls counts, so unchanged routes give an
// unchanged hash only because read() visits them in a fixed order.
void mix (std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); }

void mix (std::uint64_t& h, float v)
{
    // Takes the bit pattern, so even a tiny change of depth alters the hash; a conversion to an
    // integer would turn both 0.2 and 0.7 into 0.
    std::uint32_t bits = 0;
    std::memcpy (&bits, &v, sizeof bits);
    mix (h, (std::uint64_t) bits);
}

float plainOf (const juce::RangedAudioParameter* p)
{
    return p != nullptr ? p->convertFrom0to1 (juce::jlimit (0.0f, 1.0f, p->getValue())) : 0.0f;
}

// A control repaints when what it draws of its routes changed: its own value may not have moved.
void repaintIfRoutesChanged (ControlRegistry::Entry& entry, juce::Component& control, const DestinationModulation& modulation)
{
    // An entry without a valid destination compares as 0, the value a new entry starts with.
    const auto drawn = isIndex (entry.destination) ? modulation.drawn[(size_t) entry.destination] : std::uint64_t {};
    if (drawn == entry.drawnRoutes)
        return;
    entry.drawnRoutes = drawn;
    control.repaint();
}
} // namespace

// Does the lookups by id. A parameter that is missing, or is no choice where one is expected, is
// stored as null, which read() takes as no source, no destination or depth 0.
RouteParameters::RouteParameters (juce::AudioProcessorValueTreeState& tree)
{
    static_assert (numSlots == 8 && numTargets == 8 && numMacros == 4, "the arrays hold the matrix's slots and targets");
    const auto choice = [&tree] (const juce::String& id) { return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id)); };
    for (int n = 1; n <= numSlots; ++n)
    {
        slotSource[(size_t) n - 1] = choice (slotSourceId (n));
        for (int k = 1; k <= numTargets; ++k)
        {
            slotDest[(size_t) n - 1][(size_t) k - 1] = choice (targetDestId (n, k));
            slotDepth[(size_t) n - 1][(size_t) k - 1] = tree.getParameter (targetDepthId (n, k));
        }
    }
    for (int m = 1; m <= numMacros; ++m)
        for (int k = 1; k <= numTargets; ++k)
        {
            macroDest[(size_t) m - 1][(size_t) k - 1] = choice (macroTargetDestId (m, k));
            macroDepth[(size_t) m - 1][(size_t) k - 1] = tree.getParameter (macroTargetDepthId (m, k));
        }
}

DestinationModulation DestinationModulation::read (QuarlowAudioProcessor& processor)
{
    return read (processor, RouteParameters (processor.apvts));
}

DestinationModulation DestinationModulation::read (QuarlowAudioProcessor& processor, const RouteParameters& parameters)
{
    // One pass over the matrix for all knobs: asking per knob would read the matrix once each.
    DestinationModulation result;
    const auto* live = processor.engine.getLiveModulationValues();
    const auto index = [] (const juce::AudioParameterChoice* c) { return c != nullptr ? c->getIndex() : -1; };

    for (int n = 1; n <= numSlots; ++n)
    {
        // Both 0 (off) and -1 (no parameter) leave the slot out.
        const int s = index (parameters.slotSource[(size_t) n - 1]);
        if (s <= 0)
            continue;
        // Without live values the slot adds 0, yet its targets still count as routed and are
        // hashed.
        const float a = live != nullptr ? live->get (dsp::LiveModulationValues::firstSlot + n - 1) : 0.0f;
        for (int k = 1; k <= numTargets; ++k)
            if (const int d = index (parameters.slotDest[(size_t) n - 1][(size_t) k - 1]); isIndex (d))
            {
                result.amount[(size_t) d] += a;
                result.routed[(size_t) d] = true;
                auto& drawn = result.drawn[(size_t) d];
                // Gives each combination of slot, target and source its own number: slot 1, target
                // 8, source 5 is 256 + 256 + 5 = 517, while slot 2 begins at 512 + 32 + 1 = 545.
                // The largest, 2048 + 256 + 16 = 2320, stays below the macros' 4096.
                mix (drawn, (std::uint64_t) (n * 256 + k * 32 + s));
                mix (drawn, plainOf (parameters.slotDepth[(size_t) n - 1][(size_t) k - 1]));
            }
    }

    for (int m = 1; m <= numMacros; ++m)
    {
        const float v = processor.getMacroValue (m - 1);
        // A macro at rest adds no amount, but its targets are still marked as routed below.
        const bool moved = std::abs (v) > 0.001f;
        for (int k = 1; k <= numTargets; ++k)
        {
            const int d = index (parameters.macroDest[(size_t) m - 1][(size_t) k - 1]);
            if (! isIndex (d))
                continue;
            result.routed[(size_t) d] = true;
            const float depth = plainOf (parameters.macroDepth[(size_t) m - 1][(size_t) k - 1]);
            if (moved)
                result.amount[(size_t) d] += depth * v;
            auto& drawn = result.drawn[(size_t) d];
            mix (drawn, (std::uint64_t) (4096 + m * 32 + k));
            // Hashes depth times value, so turning a macro also repaints its targets; a slot's
            // live amount stays out of the hash.
            mix (drawn, depth * v);
        }
    }
    return result;
}

bool DestinationModulation::isModulated (int destination) const noexcept
{
    // The routed flag keeps a destination modulated while its sum is near 0, as when two routes
    // cancel out.
    return isIndex (destination) && (std::abs (amount[(size_t) destination]) > 0.001f || routed[(size_t) destination]);
}

double DestinationModulation::ringPosition (int destination) const noexcept
{
    const double t = isIndex (destination) ? amount[(size_t) destination] : 0.0;
    // Maps -1..1 onto 0..1 with no modulation in the middle: 0.4 gives 0.7, and a sum of 1.3 gives
    // 1.15, held at 1.
    return juce::jlimit (0.0, 1.0, t * 0.5 + 0.5);
}

void refreshModulationIndicators (QuarlowAudioProcessor& processor, ControlRegistry& registry)
{
    // Finds the parameters anew on each call: 8 + 2 * 64 for the slots and 2 * 32 for the macros,
    // 200 lookups.
    refreshModulationIndicators (processor, RouteParameters (processor.apvts), registry);
}

void syncMidiLearnIndicators (const QuarlowAudioProcessor& processor, ControlRegistry& registry)
{
    registry.pruneKnobs();
    registry.pruneScrubFields();
    registry.pruneLearnOnly();
    const auto armed = processor.getMidiLearnArmedParameterId();
    const auto show = [&armed] (const ControlRegistry::Entry& entry)
    {
        // Without the first test, an entry with an empty parameterId, registerKnob's default,
        // would light up whenever the armed id is empty.
        const bool shows = armed.isNotEmpty() && entry.parameterId == armed;
        auto* control = entry.component.getComponent();
        // The learn-only list can hold both kinds of control, so the type is tested per entry; the
        // setter runs only on a difference.
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (control); knob != nullptr && knob->isMidiLearnActive() != shows)
            knob->setMidiLearnActive (shows);
        else if (auto* field = dynamic_cast<tessik::widgets::ScrubField*> (control); field != nullptr && field->isMidiLearnActive() != shows)
            field->setMidiLearnActive (shows);
    };
    for (const auto* entries : { &registry.knobs, &registry.scrubFields, &registry.learnOnly })
        for (const auto& entry : *entries)
            show (entry);
}

void refreshModulationIndicators (QuarlowAudioProcessor& processor, const RouteParameters& parameters, ControlRegistry& registry)
{
    // Comes before the early return, since learn-only controls need it even when both other lists
    // are empty. It also prunes the lists walked below.
    syncMidiLearnIndicators (processor, registry);
    if (registry.knobs.empty() && registry.scrubFields.empty())
        return;
    const auto modulation = DestinationModulation::read (processor, parameters);
    for (auto& entry : registry.knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
        {
            knob->setModulated (modulation.isModulated (entry.destination));
            knob->setModulationPosition (modulation.ringPosition (entry.destination));
            repaintIfRoutesChanged (entry, *knob, modulation);
        }
    // Scrub fields draw their routes' source dots only.
    for (auto& entry : registry.scrubFields)
        if (auto* field = entry.component.getComponent())
            repaintIfRoutesChanged (entry, *field, modulation);
}

void highlightDropTargets (ControlRegistry& registry, int source, juce::Colour colour)
{
    registry.pruneKnobs();
    registry.pruneScrubFields();
    for (auto& entry : registry.knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
            knob->setSourceHighlight (true, colour);
    // Sources 1 to 7 light the scrub fields too; with another, such as 8, only the knobs are lit.
    if (source < 1 || source > 7)
        return;
    for (auto& entry : registry.scrubFields)
        if (auto* field = dynamic_cast<tessik::widgets::ScrubField*> (entry.component.getComponent()))
            field->setSourceHighlight (true, colour);
}

// Clears scrub fields even if the highlight passed them over, so the caller need not know which
// source was dragged.
void clearDropHighlights (ControlRegistry& registry)
{
    registry.pruneKnobs();
    registry.pruneScrubFields();
    for (auto& entry : registry.knobs)
        if (auto* knob = dynamic_cast<tessik::widgets::Knob*> (entry.component.getComponent()))
            knob->setSourceHighlight (false, juce::Colours::transparentBlack);
    for (auto& entry : registry.scrubFields)
        if (auto* field = dynamic_cast<tessik::widgets::ScrubField*> (entry.component.getComponent()))
            field->setSourceHighlight (false, juce::Colours::transparentBlack);
}
} // namespace quarlow::ui::matrix
