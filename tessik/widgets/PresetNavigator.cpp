/*
 * Draws and runs a strip with the preset's name, a position counter, two arrows and a browse
 * button, and passes clicks on to callbacks that the owner sets. Painting, hit-testing and the
 * rename field all take their rectangle from nameArea(), which has to agree with the columns laid
 * out in resized(). A plain click on the name puts a text editor over it; Return or a loss of
 * focus commits, Escape cancels, and closeEditor() then removes the editor and hands back the
 * focus. While nameEditor exists, the strip paints nothing of its own.
 */
#include "PresetNavigator.h"
#include "ButtonTextColour.h"
#include "TextEditorStyle.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"
#include "tessik/theme/ControlSurface.h"

#include <cmath>

namespace tessik::widgets
{
namespace
{
using tessik::theme::ColourRole;

// The library's button state, without the well texture the other buttons paint for themselves.
tessik::theme::SurfaceState navigatorButtonSurface (juce::Button& button, bool highlighted, bool down, tessik::theme::SurfaceVariant variant)
{
    auto state = buttonSurfaceState (button, highlighted, down, variant);
    state.component = nullptr;
    return state;
}

constexpr int arrowWidth = 48;
constexpr int gap = 8;
constexpr int browseWidth = 104;

// The mark the owner appends to an edited sound's name.
constexpr const char* editedMark = " *";

// The name must be longer than the mark: "Pad *" counts as edited, but a sound called just " *"
// does not, so stripping the mark never leaves an empty name.
bool hasEditedMark (const juce::String& shown)
{
    const juce::String mark (editedMark);
    return shown.length() > mark.length() && shown.endsWith (mark);
}

juce::String withoutEditedMark (const juce::String& shown)
{
    return hasEditedMark (shown) ? shown.dropLastCharacters (juce::String (editedMark).length()) : shown;
}
} // namespace

PresetNavigator::ArrowButton::ArrowButton (const juce::String& name, bool isNext) : juce::Button (name), next (isNext)
{
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (next ? "Next preset" : "Previous preset");
    setTooltip (next ? "Load the next preset in this category." : "Load the previous preset in this category.");
}

void PresetNavigator::ArrowButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto b = getLocalBounds().toFloat();
    tessik::theme::paintControlSurface (g, b, navigatorButtonSurface (*this, highlighted, down, tessik::theme::SurfaceVariant::iconCommand));

    // Disabled is tested before highlighted, so a disabled arrow stays dim under the mouse.
    const auto colour = ! isEnabled() ? tessik::theme::activeColour (ColourRole::textDisabled) : highlighted ? tessik::theme::activeColour (ColourRole::textPrimary) : tessik::theme::activeColour (ColourRole::textMuted);
    // The chevron's 18 x 22 box is centred in the button. At 48 x 48 it runs from x 15 to 33 and
    // from y 13 to 35, with its tip at y 24.
    const float left = b.getX() + (b.getWidth() - 18.0f) / 2.0f;
    const float right = left + 18.0f;
    const float top = b.getY() + (b.getHeight() - 22.0f) / 2.0f;
    juce::Path chevron;
    if (next)
    {
        chevron.startNewSubPath (left, top);
        chevron.lineTo (right, top + 11.0f);
        chevron.lineTo (left, top + 22.0f);
    }
    else
    {
        chevron.startNewSubPath (right, top);
        chevron.lineTo (left, top + 11.0f);
        chevron.lineTo (right, top + 22.0f);
    }
    g.setColour (colour);
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}

PresetNavigator::BrowseButton::BrowseButton() : juce::Button ("BROWSE")
{
    setButtonText ("BROWSE");
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle ("Browse presets");
    setTooltip ("Open the preset browser.");
}

void PresetNavigator::BrowseButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds();
    tessik::theme::paintControlSurface (g, bounds.toFloat(), navigatorButtonSurface (*this, highlighted, down, tessik::theme::SurfaceVariant::command));

    const bool enabled = isEnabled();
    const auto colour = tessik::theme::activeColour (enabled ? ColourRole::textPrimary : ColourRole::textDisabled);
    // The text gives up 4 pixels on the left and 13 on the right, where the chevron is drawn
    // between 11.5 and 7.5 pixels from the edge. A button 104 wide leaves 87 for the text.
    const juce::Rectangle<int> textArea (bounds.getX() + 4, bounds.getY(), juce::jmax (0, bounds.getWidth() - 4 - 13), bounds.getHeight());
    tessik::type::drawText (g, tessik::type::style::button, tessik::type::labelText (getButtonText()), textArea, colour, juce::Justification::centred);

    const float x = (float) bounds.getRight() - 9.0f;
    const float c = (float) bounds.getCentreY();
    juce::Path chevron;
    chevron.startNewSubPath (x - 2.5f, c - 4.0f);
    chevron.lineTo (x + 1.5f, c);
    chevron.lineTo (x - 2.5f, c + 4.0f);
    g.setColour (colour.withAlpha (enabled ? 0.74f : 0.32f));
    g.strokePath (chevron, juce::PathStrokeType (1.25f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

PresetNavigator::PresetNavigator()
    : previousArrow (std::make_unique<ArrowButton> ("prev", false)),
      nextArrow (std::make_unique<ArrowButton> ("next", true)),
      browseButton (std::make_unique<BrowseButton>())
{
    // The casts give the list one element type. Adding the buttons as children does not hand over
    // ownership: the unique_ptr members keep it.
    for (juce::Button* button : { (juce::Button*) previousArrow.get(), (juce::Button*) nextArrow.get(), (juce::Button*) browseButton.get() })
        addAndMakeVisible (button);
    // A click on the name opens the rename field, which takes the focus itself: it would otherwise
    // go to the first arrow first, and come back there (where Space loads another preset) when
    // the rename ends.
    setMouseClickGrabsKeyboardFocus (false);

    // The callback is looked up at the click, not here, so the owner can set or replace it after
    // construction; an empty one is skipped.
    previousArrow->onClick = [this]
    {
        if (onPrevious)
            onPrevious();
    };
    nextArrow->onClick = [this]
    {
        if (onNext)
            onNext();
    };
    browseButton->onClick = [this]
    {
        if (onBrowse)
            onBrowse();
    };

    setTooltip ("Click name to rename - right-click for preset actions");
    // This runs resized(), which uses all three buttons, so they must exist by now. At 452 wide
    // the name gets 452 - 56 - 168 = 228 pixels.
    setSize (452, 48);
}

PresetNavigator::~PresetNavigator()
{
    // Detached first, so that a focus loss reported while the editor is being destroyed cannot run
    // commitEdit() on a navigator that is itself going away.
    if (nameEditor != nullptr)
        nameEditor->removeListener (this);
}

void PresetNavigator::setPresetName (juce::String name)
{
    // An open rename field keeps its own text, so the name set here is not seen until the field
    // closes.
    presetName = std::move (name);
    repaint();
}

void PresetNavigator::setPlace (juce::String newList, int newPosition, int newCount)
{
    list = std::move (newList);
    // The test reads the list just stored, since newList has been moved from. Position 0 is kept
    // only with a named list; without one the lowest position is 1.
    position = list.isNotEmpty() ? juce::jmax (newPosition, 0) : juce::jmax (newPosition, 1);
    count = juce::jmax (newCount, 1);
    repaint();
}

void PresetNavigator::setOnMenuRequested (std::function<void (juce::Component&)> callback)
{
    menuCallback = std::move (callback);
}

juce::String PresetNavigator::counterText() const
{
    // Numbers are padded to two digits but never cut: 3 of 120 reads "03 / 120".
    const auto numbers = juce::String::formatted ("%02d / %02d", position, count);
    if (list.isEmpty())
        return numbers;
    return position > 0 ? list + " " + numbers : list;
}

juce::Rectangle<int> PresetNavigator::nameArea() const
{
    auto area = getLocalBounds();
    // Each cut is limited to the width that is left, so a narrow strip ends with an empty area,
    // not a negative one. At 452 wide the name runs from x 56 to 284.
    area.removeFromLeft (juce::jmin (arrowWidth + gap, area.getWidth()));
    area.removeFromRight (juce::jmin (gap + arrowWidth + gap + browseWidth, area.getWidth()));
    return area;
}

void PresetNavigator::resized()
{
    // Left to right; when the width runs out, the pieces further right get what is left.
    auto area = getLocalBounds();
    previousArrow->setBounds (area.removeFromLeft (juce::jmin (arrowWidth, area.getWidth())));
    area.removeFromLeft (juce::jmin (gap, area.getWidth()));
    // The name's column takes its width from nameArea(), so the next arrow starts 8 pixels after
    // the name, at x 292 when the strip is 452 wide. At 200 wide the name gets nothing, the arrow
    // sits at x 64 and the browse button is cut to 80.
    area.removeFromLeft (nameArea().getWidth());
    area.removeFromLeft (juce::jmin (gap, area.getWidth()));
    nextArrow->setBounds (area.removeFromLeft (juce::jmin (arrowWidth, area.getWidth())));
    area.removeFromLeft (juce::jmin (gap, area.getWidth()));
    browseButton->setBounds (area.removeFromLeft (juce::jmin (browseWidth, area.getWidth())));

    if (nameEditor != nullptr)
        nameEditor->setBounds (nameArea());
}

void PresetNavigator::paint (juce::Graphics& g)
{
    if (nameEditor != nullptr)
        return;

    const auto area = nameArea();
    const int innerWidth = juce::jmax (area.getWidth() - 16, 0);
    const int height = juce::jmax (area.getHeight(), 0);
    const auto counter = counterText();
    // The counter is measured first and the name takes what remains. In an area 228 wide the inner
    // width is 212; a counter text of 50 takes 58, and after a gap of 8 the name has 146.
    const int counterWidth = juce::jmin ((int) std::ceil (tessik::type::font (tessik::type::style::caption).getStringWidthFloat (counter)) + 8, innerWidth);
    const int nameWidth = juce::jmax (0, innerWidth - counterWidth - juce::jmin (8, innerWidth - counterWidth));

    tessik::theme::SurfaceState state;
    state.hovered = nameHovered;
    state.enabled = true;
    state.variant = tessik::theme::SurfaceVariant::textInput;
    tessik::theme::paintControlSurface (g, area.toFloat(), state);

    // The owner marks an edited sound with a trailing " *": a name too long for the strip is cut
    // before the mark, which stays in view.
    const juce::String mark (editedMark);
    const bool marked = hasEditedMark (presetName);
    const auto name = withoutEditedMark (presetName);
    const auto nameColour = tessik::theme::activeColour (ColourRole::textPrimary);
    // Room for the mark comes out of the name's share before the name is drawn. With 146 pixels
    // and a mark of 10, the name is fitted into 136.
    const int markWidth = marked ? juce::jmin ((int) std::ceil (tessik::type::font (tessik::type::style::name).getStringWidthFloat (mark)), nameWidth) : 0;
    const int namePartWidth = nameWidth - markWidth;
    tessik::type::drawText (g, tessik::type::style::name, name, { area.getX() + 8, area.getY(), namePartWidth, height }, nameColour, juce::Justification::centredLeft);
    if (marked)
    {
        // The full text width places the star right behind a short name; a longer one is held at
        // namePartWidth, so the star lands in the room kept for it.
        const int textWidth = (int) std::ceil (tessik::type::font (tessik::type::style::name).getStringWidthFloat (name));
        // Fitted text loses its leading blank: the star alone, at the right of the mark's room.
        tessik::type::drawText (g, tessik::type::style::name, mark.trim(), { area.getX() + 8 + juce::jmin (textWidth, namePartWidth), area.getY(), markWidth, height },
                                nameColour, juce::Justification::centredRight);
    }
    tessik::type::drawText (g, tessik::type::style::caption, counter, { area.getX() + 8 + innerWidth - counterWidth, area.getY(), counterWidth, height },
                            tessik::theme::activeColour (ColourRole::textMuted), juce::Justification::centredLeft);
}

void PresetNavigator::mouseDown (const juce::MouseEvent& event)
{
    if (! nameArea().contains (event.getPosition()))
        return;
    if (event.mods.isPopupMenu())
    {
        // The return below applies with or without a callback, so a right-click never starts a
        // rename.
        if (menuCallback)
            menuCallback (*this);
        return;
    }
    beginPresetNameEdit();
}

void PresetNavigator::mouseMove (const juce::MouseEvent& event)
{
    const bool inside = nameArea().contains (event.getPosition());
    // Mouse moves arrive continuously; only crossing the name's edge changes the picture and needs
    // a repaint.
    if (inside == nameHovered)
        return;
    nameHovered = inside;
    repaint (nameArea());
}

void PresetNavigator::mouseExit (const juce::MouseEvent&)
{
    if (! nameHovered)
        return;
    nameHovered = false;
    repaint (nameArea());
}

void PresetNavigator::beginPresetNameEdit()
{
    if (nameEditor != nullptr)
        return;

    // Must be read before the new field grabs the focus below, or closeEditor() would have nowhere
    // to send it back to.
    focusBeforeEdit = juce::Component::getCurrentlyFocusedComponent();
    nameEditor = std::make_unique<juce::TextEditor>();
    // The edited mark is the header's, not part of the name: kept in the field, the rename would
    // make it the sound's name.
    nameEditor->setText (withoutEditedMark (presetName), false);
    styleTextEditor (*nameEditor, text_field::rename);
    nameEditor->setFont (tessik::type::font (tessik::type::style::name));
    nameEditor->setIndents (8, 0);
    nameEditor->addListener (this);
    addAndMakeVisible (*nameEditor);
    // Gives the new field its bounds through the same path as a later resize. It has to be visible
    // and placed before it can usefully take the focus.
    resized();
    nameEditor->selectAll();
    nameEditor->grabKeyboardFocus();
    repaint();
}

void PresetNavigator::commitEdit()
{
    // Return and focus loss both lead here, so a call that comes after the field has closed finds
    // no editor and stops.
    if (nameEditor == nullptr)
        return;
    const auto text = nameEditor->getText().trim();
    // Blank text keeps the old name and reports nothing, but the field still closes.
    if (text.isNotEmpty())
    {
        // Set before the callback, so an owner that asks for the name while handling the rename
        // gets the new one.
        presetName = text;
        // The owner may rebuild its header, this navigator included, when told of the rename.
        juce::Component::SafePointer<PresetNavigator> self (this);
        // A copy is called, not the member: if the owner deletes this navigator inside the call,
        // the function being run stays alive.
        if (auto callback = onRename)
            callback (text);
        if (self == nullptr)
            return;
    }
    closeEditor();
}

void PresetNavigator::cancelEdit()
{
    // The typed text is dropped and presetName stays as it was.
    closeEditor();
}

void PresetNavigator::closeEditor()
{
    // Called from the editor's own listener calls, which the framework checks for deletion.
    if (nameEditor == nullptr)
        return;
    // Removing a focused field makes it lose the focus, which as a listener call would enter
    // commitEdit() and could save a cancelled rename.
    nameEditor->removeListener (this);
    // Deleted with the focus, the field would leave the window with no focused component at all.
    const bool hadFocus = nameEditor->hasKeyboardFocus (true);
    nameEditor.reset();
    // The focus goes back only if the field still had it: after a click elsewhere it belongs to
    // whatever was clicked. The earlier component may also have been deleted or hidden during the
    // rename.
    if (auto* previous = focusBeforeEdit.getComponent(); hadFocus && previous != nullptr && previous->isShowing())
        previous->grabKeyboardFocus();
    focusBeforeEdit = nullptr;
    resized();
    repaint();
}
} // namespace tessik::widgets
