// The flag-only listener stands alone (atomics and the change pump, no window), so the thread
// tests of the headless core can run it beside the audio thread.
#include "SegmentedControl.h"

namespace tessik::widgets
{
SegmentedControl::ParamListener::ParamListener (juce::AudioProcessorParameter& p, std::function<void()> callback)
    : parameter (&p),
      pending (std::make_shared<PendingParameterChanges> (juce::StringArray { "choice" },
                                                          [cb = std::move (callback)] (const juce::String&)
                                                          {
                                                              if (cb)
                                                                  cb();
                                                          }))
{
    parameter_change_pump::add (pending);
    parameter->addListener (this);
}

SegmentedControl::ParamListener::~ParamListener()
{
    // Removal waits for a change call in progress on another thread.
    parameter->removeListener (this);
    pending->detach();
    parameter_change_pump::remove (pending.get());
}

void SegmentedControl::ParamListener::parameterValueChanged (int, float)
{
    pending->markChanged (0);
}
} // namespace tessik::widgets
