#pragma once

#include "SectionHeader.h"

namespace tessik::widgets
{
// The title row of cards and bypassable panels: a muted upper-case header that lets clicks
// through to whatever lies beneath.
class SectionTitle : public SectionHeader
{
public:
    explicit SectionTitle (const juce::String& title);
};
} // namespace tessik::widgets
