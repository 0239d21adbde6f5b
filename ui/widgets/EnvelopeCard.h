#pragma once

#include "AdsrRow.h"

#include "tessik/widgets/ScrubField.h"

#include <array>
#include <memory>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
// One envelope of the envelopes panel: its shape graph above four narrow A, D, S and R fields.
class EnvelopeCard : public juce::Component
{
public:
    EnvelopeCard (QuarlowAudioProcessor& processor, const juce::String& attackId, const juce::String& decayId,
                  const juce::String& sustainId, const juce::String& releaseId, AdsrRow::PreviewRole role, const juce::String& title);
    ~EnvelopeCard() override;

    AdsrRow& getAdsrRow() noexcept { return *adsrRow; }
    tessik::widgets::ScrubField& getField (int index) { return *fields[(size_t) index]; }

    void resized() override;

private:
    std::unique_ptr<AdsrRow> adsrRow;
    std::array<std::unique_ptr<tessik::widgets::ScrubField>, 4> fields;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeCard)
};

// An envelope time: whole milliseconds below one second ("500ms"), else seconds with one decimal ("1.0s").
juce::String envelopeTimeText (double seconds);
} // namespace quarlow::ui::widgets
