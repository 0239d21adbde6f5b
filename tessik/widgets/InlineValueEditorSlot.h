#pragma once

#include "InlineValueEditor.h"

namespace tessik::widgets
{
// The open inline value editor of a control. Its commit and cancel callbacks run inside the
// editor's own message handler, so the editor is never destroyed there: close() hides it and
// hands it to a deferred deletion. Each opening has a ticket; a late callback of an editor that
// was replaced or closed (focus loss after Return, say) presents an old ticket and is ignored.
class InlineValueEditorSlot
{
public:
    InlineValueEditorSlot() = default;
    // The owner is being destroyed, not inside a callback: the editor goes at once.
    ~InlineValueEditorSlot();

    // The ticket that the next opening will carry; callbacks capture it.
    int nextTicket() const noexcept { return ticket + 1; }

    // Takes a new editor (retiring any open one) under the ticket from nextTicket().
    void open (std::unique_ptr<juce::TextEditor> editor);

    // True when ticketOfCallback belongs to the editor that is open now.
    bool isCurrent (int ticketOfCallback) const noexcept { return editor != nullptr && ticketOfCallback == ticket; }

    // Retires the open editor: hidden and removed from its owner now, destroyed on a later message.
    void close();

    bool isOpen() const noexcept { return editor != nullptr; }
    juce::TextEditor* get() const noexcept { return editor.get(); }

private:
    std::unique_ptr<juce::TextEditor> editor;
    int ticket = 0;

    JUCE_DECLARE_NON_COPYABLE (InlineValueEditorSlot)
};
} // namespace tessik::widgets
