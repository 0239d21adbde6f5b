#pragma once

#include "processor/QuarlowAudioProcessor.h"

#include <initializer_list>

namespace quarlow::test
{
// One knob drag, menu choice or click: a gesture around the plain values it passes through.
inline void gesture (QuarlowAudioProcessor& p, const juce::String& id, std::initializer_list<float> values)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->beginChangeGesture();
    for (const float v : values)
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (v));
    parameter->endChangeGesture();
}

// What the tree's timer does some time after an edit, and the end of a gesture once its event
// is handled: the edits go into the undo history.
inline void recordEdits (QuarlowAudioProcessor& p) { p.apvts.copyState(); }

// Ctrl+Z some time after the last edit.
inline bool undoRecorded (QuarlowAudioProcessor& p)
{
    recordEdits (p);
    return p.undoManager.undo();
}
} // namespace quarlow::test
