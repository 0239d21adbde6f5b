#pragma once

#include "MouseSimulation.h"
#include "processor/QuarlowAudioProcessor.h"
#include "support/PlainValue.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/matrix/RouteOperations.h"
#include "ui/widgets/RoutingRow.h"

#include "dsp/modulation/ModDestinationTable.h"
#include "dsp/modulation/ModMatrix.h"
#include "dsp/parameters/VoiceParameterSource.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <map>
#include <memory>
#include <vector>

namespace quarlow::test
{
// Every gesture and value change the host would see from a processor, per parameter id.
class HostGestureLog : private juce::AudioProcessorListener
{
public:
    explicit HostGestureLog (juce::AudioProcessor& p) : processor (p) { processor.addListener (this); }
    ~HostGestureLog() override { processor.removeListener (this); }

    struct Counts
    {
        int begins = 0, ends = 0, changes = 0, changesOutsideGesture = 0;
    };

    std::map<juce::String, Counts> byId;

    int totalChanges() const
    {
        int n = 0;
        for (const auto& [id, c] : byId)
            n += c.changes;
        return n;
    }
    bool balanced() const
    {
        for (const auto& [id, c] : byId)
            if (c.begins != c.ends || c.changesOutsideGesture != 0)
                return false;
        return true;
    }
    juce::String describe() const
    {
        juce::String s;
        for (const auto& [id, c] : byId)
            s << id << " begins " << c.begins << " ends " << c.ends << " changes " << c.changes << " outside "
              << c.changesOutsideGesture << "\n";
        return s;
    }
    const Counts& of (const juce::String& id) { return byId[id]; }

private:
    juce::String idOf (int index) const
    {
        if (auto* p = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]))
            return p->getParameterID();
        return "#" + juce::String (index);
    }
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override
    {
        auto& c = byId[idOf (index)];
        ++c.changes;
        if (c.begins == c.ends)
            ++c.changesOutsideGesture;
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override { ++byId[idOf (index)].begins; }
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override { ++byId[idOf (index)].ends; }

    juce::AudioProcessor& processor;
};

// A row deleted while the mouse drags its depth bar, as when the editor closes: the drag's host
// gesture on the depth must end with it.
template <typename Row, typename Bar>
void expectARowGoneMidDragEndsTheDepthGesture (QuarlowAudioProcessor& processor, std::unique_ptr<Row> row, Bar& bar,
                                                 const juce::String& depthId, float y)
{
    ASSERT_TRUE (bar.isVisible());
    HostGestureLog log (processor);
    {
        MouseDriver mouse (bar);
        mouse.down ({ (float) bar.getBarWidth() * 0.6f, y });
        mouse.drag ({ (float) bar.getBarWidth() * 0.8f, y });
    }
    ASSERT_EQ (log.of (depthId).begins, 1);
    row.reset();
    EXPECT_EQ (log.of (depthId).ends, 1);
    EXPECT_TRUE (log.balanced()) << log.describe();
}

// LFO 1 in the matrix's list of sources.
inline constexpr int lfoSource = 5;

// Hands every parameter change raised so far to the editor's listeners, as the pump's next tick would.
inline void deliver()
{
    tessik::widgets::parameter_change_pump::deliverPending();
}

// Writes a parameter as a load would: no gesture.
inline void setPlain (QuarlowAudioProcessor& p, const juce::String& id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// The Matrix page's rows that read "partial": a slot with a source and no sounding target, or a
// destination or depth without a source.
inline int partialRouteRows (QuarlowAudioProcessor& p)
{
    int count = 0;
    for (int slot = 1; slot <= ui::matrix::numSlots; ++slot)
        count += ui::widgets::RoutingRow::slotRouteState (p.apvts, slot) == ui::widgets::RoutingRow::routeIncomplete ? 1 : 0;
    return count;
}

// A processor whose matrix and macro targets are empty (the default sound uses some of both).
struct ClearedMatrix
{
    std::unique_ptr<QuarlowAudioProcessor> owned = std::make_unique<QuarlowAudioProcessor>();
    QuarlowAudioProcessor& processor = *owned;
    const int cutoff = dsp::destinationIndexForParameterId ("filterCutoff");
    const int reso = dsp::destinationIndexForParameterId ("filterReso");

    ClearedMatrix()
    {
        using namespace ui::matrix;
        for (int n = 1; n <= numSlots; ++n)
        {
            setPlain (processor, slotSourceId (n), 0.0f);
            for (int k = 1; k <= numTargets; ++k)
            {
                setPlain (processor, targetDestId (n, k), 0.0f);
                setPlain (processor, targetDepthId (n, k), 0.0f);
            }
        }
        for (int m = 1; m <= ui::matrix::numMacros; ++m)
            for (int k = 1; k <= numTargets; ++k)
            {
                setPlain (processor, macroTargetDestId (m, k), 0.0f);
                setPlain (processor, macroTargetDepthId (m, k), 0.0f);
            }
    }

    // Every matrix parameter's value, for "nothing changed" checks.
    std::map<juce::String, float> matrixValues()
    {
        using namespace ui::matrix;
        std::map<juce::String, float> values;
        for (int n = 1; n <= numSlots; ++n)
        {
            values[slotSourceId (n)] = plainValue (processor, slotSourceId (n));
            for (int k = 1; k <= numTargets; ++k)
            {
                values[targetDestId (n, k)] = plainValue (processor, targetDestId (n, k));
                values[targetDepthId (n, k)] = plainValue (processor, targetDepthId (n, k));
            }
        }
        return values;
    }
};
// What the voice's matrix makes of the parameters at every single write, with every source at
// one value, as the audio thread may read them between two writes of one edit.
class MatrixAtEveryWrite : private juce::AudioProcessorListener
{
public:
    explicit MatrixAtEveryWrite (QuarlowAudioProcessor& p, float sourceValue = 1.0f) : processor (p), parameters (p.apvts)
    {
        matrix.bind (parameters);
        sources.fill (sourceValue);
        processor.addListener (this);
    }
    ~MatrixAtEveryWrite() override { processor.removeListener (this); }

    dsp::ModMatrixResult now()
    {
        matrix.updateSnapshot();
        dsp::ModMatrixResult result;
        matrix.evaluate (sources, result);
        return result;
    }

    // The writes seen since the last call at which some destination sounded neither as in
    // before nor as in after, described (empty when none); the record starts again.
    juce::String halfWritten (const dsp::ModMatrixResult& before, const dsp::ModMatrixResult& after)
    {
        juce::StringArray found;
        for (size_t w = 0; w < seen.size(); ++w)
            for (int d = 1; d < dsp::numModDestinations; ++d)
                if (const float sum = seen[w].sum (d); sum != before.sum (d) && sum != after.sum (d))
                    found.add ("write " + juce::String ((int) w) + ", destination " + juce::String (d) + ": " + juce::String (sum));
        seen.clear();
        return found.joinIntoString ("; ");
    }

    // Whether every destination sounds now as in expected.
    bool soundsAs (const dsp::ModMatrixResult& expected)
    {
        const auto result = now();
        for (int d = 1; d < dsp::numModDestinations; ++d)
            if (result.sum (d) != expected.sum (d))
                return false;
        return true;
    }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override { seen.push_back (now()); }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    QuarlowAudioProcessor& processor;
    dsp::ApvtsVoiceParameterSource parameters;
    dsp::ModMatrix matrix;
    std::array<float, dsp::numModSources> sources {};
    std::vector<dsp::ModMatrixResult> seen;
};

// Undoes the last step, as the editor's undo does.
inline bool undoLastStep (QuarlowAudioProcessor& p)
{
    p.undoSteps.recordPendingEdits();
    return p.undoManager.undo();
}
} // namespace quarlow::test
