#pragma once

#include "ui/themes/ThemeTokens.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

namespace quarlow::ui::widgets
{
// A label the user renames by typing in it. It shows a name as displayableName cleans it, and the
// field it opens keeps out, as they are typed or pasted, the characters that cleaning leaves out
// (line and tab controls become a space): the embedded faces have no glyph for them, so each
// would draw as a box while the name is being edited.
class EditableNameLabel : public juce::Label
{
public:
    // The field's text, background and focused outline, read from the theme each time it opens:
    // colours taken once would keep the look the label was made in after a theme change.
    void setEditingTokens (Token text, Token background, Token outline);

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    struct EditingTokens
    {
        Token text, background, outline;
    };
    std::optional<EditingTokens> editingTokens;
};
} // namespace quarlow::ui::widgets
