#pragma once

namespace quarlow::ui::widgets
{
// The ten parameter suffixes that make up all settings of one oscillator ("osc1" or "osc2" + suffix), in the
// order the copy and the LINKED mirror walk them.
inline constexpr const char* oscSettingSuffixes[] = { "Wave",       "DcwDepth", "DcwAttack", "DcwDecay", "DcwSustain",
                                                      "DcwRelease", "Level",    "PulseWidth", "Semitone", "Fine" };
} // namespace quarlow::ui::widgets
