#pragma once

#include "HostedInstrument.h"

#include <memory>
#include <string>

// An LV2 instrument loaded through lilv with what a plain host offers it: URIDs, a worker that
// runs its jobs between blocks, every control at its default, silent audio inputs.
namespace quarlow::bench
{
class Lv2Instrument final : public HostedInstrument
{
public:
    // Null, with the reason in error, when the plug-in cannot be found or made.
    static std::unique_ptr<Lv2Instrument> load (const std::string& uri, double sampleRate, int maxBlockSize, std::string& error);
    ~Lv2Instrument() override;

    std::string name() const override { return label; }
    void process (const std::vector<NoteEvent>& events, float* left, float* right, int numSamples) override;

    struct State;

private:
    explicit Lv2Instrument (std::unique_ptr<State> state, std::string label);
    std::unique_ptr<State> state;
    std::string label;
};
} // namespace quarlow::bench
