#include "processor/EditorFactory.h"

// Headless core: the processor reports no editor, and hosts then make none.
namespace quarlow
{
bool editorIsAvailable()
{
    return false;
}

juce::AudioProcessorEditor* createEditorFor (QuarlowAudioProcessor&)
{
    return nullptr;
}
} // namespace quarlow
