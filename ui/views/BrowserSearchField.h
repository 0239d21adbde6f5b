#pragma once

#include <juce_gui_basics/juce_gui_basics.h>
#include <functional>

namespace quarlow::ui::views
{
// The browser's search field: a styled text editor that outlines itself while focused. Up and
// Down go on to the browser, which moves the selection in the results while the user types;
// Escape clears a search and, on an empty field, goes on to the browser, which closes.
class SearchEditor : public juce::TextEditor
{
public:
    SearchEditor();
    ~SearchEditor() override;

    std::function<void (bool focused)> onFocusChange;
    bool hasFocusOutline() const noexcept { return focused; }

    void paintOverChildren (juce::Graphics& g) override;
    void focusGained (FocusChangeType cause) override;
    void focusLost (FocusChangeType cause) override;
    bool keyPressed (const juce::KeyPress& key) override;

private:
    bool focused = false;
};

// The magnifier inside the search field; accent while the field has focus. Takes no clicks.
class SearchIcon : public juce::Component
{
public:
    SearchIcon();
    ~SearchIcon() override;

    void setFocused (bool isFocused);
    bool isFocused() const noexcept { return focused; }
    void paint (juce::Graphics& g) override;

private:
    bool focused = false;
};
} // namespace quarlow::ui::views
