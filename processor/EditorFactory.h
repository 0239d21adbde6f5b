#pragma once

namespace juce
{
class AudioProcessorEditor;
}
class QuarlowAudioProcessor;

namespace quarlow
{
// The one place where the processor reaches its editor. The deliverables and the editor's tests link
// the real window; the headless core (the thread and realtime checks) links a factory that makes
// none, so that no editor code is compiled there.
bool editorIsAvailable();
juce::AudioProcessorEditor* createEditorFor (QuarlowAudioProcessor& processor);
} // namespace quarlow
