#include "InlineValueEditorSlot.h"

namespace tessik::widgets
{
namespace
{
void retire (std::unique_ptr<juce::TextEditor> editor)
{
    if (editor == nullptr)
        return;

    editor->setVisible (false);
    if (auto* parent = editor->getParentComponent())
        parent->removeChildComponent (editor.get());

    // Destroyed once the handler that may be running has returned; if the message loop has
    // already stopped, the queue's teardown destroys it.
    std::shared_ptr<juce::TextEditor> held (std::move (editor));
    juce::MessageManager::callAsync ([held] {});
}
} // namespace

InlineValueEditorSlot::~InlineValueEditorSlot()
{
    editor.reset();
}

void InlineValueEditorSlot::open (std::unique_ptr<juce::TextEditor> newEditor)
{
    retire (std::move (editor));
    editor = std::move (newEditor);
    ++ticket;
}

void InlineValueEditorSlot::close()
{
    retire (std::move (editor));
    ++ticket;
}
} // namespace tessik::widgets
