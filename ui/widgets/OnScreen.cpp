#include "OnScreen.h"

#include <array>

namespace quarlow::ui::widgets
{
namespace
{
// A shown window is asked again each second: what a minimise costs is a second of ticks nobody
// sees. A minimised one is asked ten times a second, so the visualisers wake at once on restore.
constexpr juce::uint32 shownAnswerLifeMs = 1000;
constexpr juce::uint32 minimisedAnswerLifeMs = 100;

struct MinimisedAnswer
{
    const juce::ComponentPeer* peer = nullptr;
    juce::uint32 askedAt = 0;
    bool minimised = false;
};

bool isMinimised (juce::ComponentPeer& peer)
{
    static std::array<MinimisedAnswer, 4> answers;
    const auto now = juce::Time::getMillisecondCounter();
    for (auto& answer : answers)
        if (answer.peer == &peer && now - answer.askedAt < (answer.minimised ? minimisedAnswerLifeMs : shownAnswerLifeMs))
            return answer.minimised;

    // The window's own expired answer, else the oldest.
    MinimisedAnswer* slot = nullptr;
    for (auto& answer : answers)
        if (answer.peer == &peer)
            slot = &answer;
    if (slot == nullptr)
    {
        slot = &answers[0];
        for (auto& answer : answers)
            if (now - answer.askedAt > now - slot->askedAt)
                slot = &answer;
    }
    *slot = { &peer, now, peer.isMinimised() };
    return slot->minimised;
}
} // namespace

bool isOnScreen (const juce::Component& component)
{
    const auto* c = &component;
    while (c != nullptr)
    {
        if (! c->isVisible())
            return false;
        if (c->getParentComponent() == nullptr)
            break;
        c = c->getParentComponent();
    }
    auto* peer = c->getPeer();
    return peer != nullptr && ! isMinimised (*peer);
}
} // namespace quarlow::ui::widgets
