/*
 * Reports that an editor exists and creates one, which the caller owns.
 */
#include "processor/EditorFactory.h"
#include "Editor.h"

namespace quarlow
{
bool editorIsAvailable()
{
    return true;
}

juce::AudioProcessorEditor* createEditorFor (QuarlowAudioProcessor& processor)
{
    return new ui::Editor (processor);
}
} // namespace quarlow
