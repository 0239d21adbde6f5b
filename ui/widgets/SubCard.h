#pragma once

#include "ui/widgets/PoweredSourceCard.h"

namespace quarlow::ui::widgets
{
// The sub oscillator: sine or one of the ten phase-distortion waves, level and the share sent through the drive.
class SubCard : public PoweredSourceCard
{
public:
    explicit SubCard (QuarlowAudioProcessor& processor);
    ~SubCard() override;

    // Shows "SINE" for sub mode 0, else the sub wave.
    void syncShapeDropdown();
    // Item 1 writes the sine mode; item k >= 2 the wave mode and wave k - 2.
    void shapeChanged();

private:
    std::unique_ptr<tessik::widgets::AsyncParamListener> shapeListener;
    bool syncingShape = false;
};
} // namespace quarlow::ui::widgets
