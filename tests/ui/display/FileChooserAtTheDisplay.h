#pragma once

#include "ui/ComponentSearch.h"
#include "ui/display/DisplayServerInput.h"
#include "ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace quarlow::test
{
// Picks a file in the framework's own file chooser (the one shown where the desktop has none) as a
// person does: once the chooser is on screen with the keyboard, a click in its name field, the
// file's whole path typed, Return to go to its folder with the file chosen, Return to open it.
// Fails when no chooser shows, or it never closes.
inline ::testing::AssertionResult chooseFileInChooser (DisplayServerInput& user, const juce::File& file)
{
    juce::FileChooserDialogBox* chooser = nullptr;
    const bool shown = pumpMessagesUntil ([&chooser]
    {
        chooser = findShowingOnDesktop<juce::FileChooserDialogBox>();
        auto* peer = chooser != nullptr ? chooser->getPeer() : nullptr;
        if (peer == nullptr)
            return false;
        if (! peer->isFocused())
            peer->grabFocus();
        return peer->isFocused();
    });
    if (! shown)
        return ::testing::AssertionFailure() << "no file chooser came up with the keyboard";
    DisplayServerInput::settle();

    auto* nameField = findAll<juce::TextEditor> (*chooser).front();
    user.click (*nameField);
    if (! DisplayServerInput::keysReach ([nameField] { return nameField->hasKeyboardFocus (false); }))
        return ::testing::AssertionFailure() << "the chooser's name field never took the keys";
    user.type (file.getFullPathName());
    user.key (juce::KeyPress::returnKey);
    user.key (juce::KeyPress::returnKey);
    if (! pumpMessagesUntil ([] { return findShowingOnDesktop<juce::FileChooserDialogBox>() == nullptr; }))
        return ::testing::AssertionFailure() << "the chooser never closed";
    return ::testing::AssertionSuccess();
}
} // namespace quarlow::test
