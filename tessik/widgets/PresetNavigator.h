#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessik::widgets
{
// The header's preset strip: previous arrow, the preset name with a position counter, next arrow
// and "BROWSE". Clicking the name renames in place; right-clicking it asks for the preset menu.
// It only displays and reports; its owner decides what each action does.
class PresetNavigator : public juce::Component, public juce::SettableTooltipClient, private juce::TextEditor::Listener
{
public:
    class ArrowButton : public juce::Button
    {
    public:
        ArrowButton (const juce::String& name, bool isNext);
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    private:
        bool next;
    };

    class BrowseButton : public juce::Button
    {
    public:
        BrowseButton();
        void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    };

    PresetNavigator();
    ~PresetNavigator() override;

    std::function<void()> onPrevious;
    std::function<void()> onNext;
    std::function<void()> onBrowse;
    std::function<void (juce::String)> onRename;

    void setPresetName (juce::String name);
    // The list the preset belongs to, named before its number ("USER 03 / 07"); empty for the
    // unnamed main list. With a list, a position of 0 shows the list's name alone: the preset
    // has no place in it.
    void setPlace (juce::String list, int position, int count);
    void setOnMenuRequested (std::function<void (juce::Component&)> callback);

    const juce::String& getPresetName() const noexcept { return presetName; }
    // The counter as shown, e.g. "03 / 12" or "USER 03 / 07".
    juce::String counterText() const;
    juce::Rectangle<int> nameArea() const;
    juce::TextEditor* getNameEditor() const noexcept { return nameEditor.get(); }
    ArrowButton& getPreviousButton() noexcept { return *previousArrow; }
    ArrowButton& getNextButton() noexcept { return *nextArrow; }
    BrowseButton& getBrowseButton() noexcept { return *browseButton; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

private:
    void beginPresetNameEdit();
    void commitEdit();
    void cancelEdit();
    void closeEditor();

    void textEditorReturnKeyPressed (juce::TextEditor&) override { commitEdit(); }
    void textEditorFocusLost (juce::TextEditor&) override { commitEdit(); }
    void textEditorEscapeKeyPressed (juce::TextEditor&) override { cancelEdit(); }

    int position = 1;
    int count = 1;
    juce::String list;
    juce::String presetName;
    bool nameHovered = false;
    std::unique_ptr<ArrowButton> previousArrow;
    std::unique_ptr<ArrowButton> nextArrow;
    std::unique_ptr<BrowseButton> browseButton;
    std::unique_ptr<juce::TextEditor> nameEditor;
    // Where the keyboard focus was when the rename began: it goes back there when the rename ends
    // by a key, so that the window's shortcuts keep working.
    juce::Component::SafePointer<juce::Component> focusBeforeEdit;
    std::function<void (juce::Component&)> menuCallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNavigator)
};
} // namespace tessik::widgets
