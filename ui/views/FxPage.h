#pragma once

#include "FxRackSection.h"
#include "PageHeader.h"

#include "tessik/widgets/SectionFrame.h"

#include <memory>
#include <vector>

class QuarlowAudioProcessor;

namespace quarlow::ui::widgets
{
class EffectCard;
class MultibandDriveCard;
class ModFxCard;
class PostEqCard;
class DelayCard;
class ReverbCard;
class BitCrushCard;
class LimiterCard;

// The Effects page: the voice rack (multiband drive, mod FX, post EQ) feeding the master rack
// (delay, reverb, bit crush, limiter) under the page header.
class FxPage : public tessik::widgets::SectionFrame
{
public:
    explicit FxPage (QuarlowAudioProcessor& processor);
    ~FxPage() override;

    void resized() override;

    primitives::PageHeader& getHeader() noexcept { return header; }
    FxRackSection& getVoiceRack() noexcept { return voiceRack; }
    FxRackSection& getMasterRack() noexcept { return masterRack; }
    // The seven cards in signal order: voice rack, then master rack.
    std::vector<EffectCard*> getCards() const;

private:
    QuarlowAudioProcessor& processor;
    primitives::PageHeader header;
    FxRackSection voiceRack { "VOICE" };
    FxRackSection masterRack { "MASTER" };
    std::unique_ptr<MultibandDriveCard> multibandDrive;
    std::unique_ptr<ModFxCard> modFx;
    std::unique_ptr<PostEqCard> postEq;
    std::unique_ptr<DelayCard> delay;
    std::unique_ptr<ReverbCard> reverb;
    std::unique_ptr<BitCrushCard> bitCrush;
    std::unique_ptr<LimiterCard> limiter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FxPage)
};
} // namespace quarlow::ui::widgets
