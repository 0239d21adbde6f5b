/*
 * Builds the controls of one oscillator, binds them to its parameters and keeps the card's look in
 * step with them. Three listeners feed changes of wave, relation and level into
 * refreshWaveControls, refreshRelation and refreshPowerFromLevel. The last two compare the new
 * value with a cached one, relationState or isOff, and go on to applyPowerState only when it
 * differs. Visibility and subtitle changes end in resized(), because the header and the scrub row
 * share their width among what is shown. The relation CLONE changes the look of oscillator B
 * alone: its own settings are disabled and its view shows oscillator A.
 */
#include "ui/widgets/OscCard.h"

#include "processor/parameters/WaveInfo.h"
#include "processor/QuarlowAudioProcessor.h"
#include "processor/undo/ScopedUndoStep.h"
#include "tessik/theme/FocusRing.h"
#include "tessik/theme/Theme.h"
#include "tessik/widgets/Toast.h"
#include "ui/ComponentProperties.h"
#include "ui/HierarchyTier.h"
#include "ui/Icons.h"
#include "ui/matrix/ControlWiring.h"
#include "ui/ParameterAccess.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"
#include "ui/widgets/CardKnobs.h"
#include "ui/widgets/IgnoresParentAlpha.h"
#include "ui/widgets/PowerGlyph.h"
#include "ui/widgets/SoundValueFormats.h"

namespace quarlow::ui::widgets
{
namespace
{

// Callers pass 3 - osc to name the other oscillator: 3 - 1 gives 2, "B", and 3 - 2 gives 1, "A".
// Any value but 1 reads as "B", so osc has to be 1 or 2.
juce::String letterOf (int osc)
{
    return osc == 1 ? "A" : "B";
}

// Paints itself from three inputs: the toggle state means on, and hover or press and keyboard
// focus only strengthen or recolour that picture.
class OscPowerButton : public juce::Button
{
public:
    OscPowerButton() : juce::Button ({})
    {
        // JUCE flips the toggle state before onClick runs. applyPowerState sets it again from the
        // level without a notification, because a notifying setToggleState counts as a click and
        // would switch the power once more.
        setClickingTogglesState (true);
        setTitle ("Oscillator enable");
        setHelpText ("Toggle this oscillator. When off its level is at -inf dB.");
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setWantsKeyboardFocus (true);
        setSize (24, 24);
    }

protected:
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        using tessik::theme::ColourRole;
        const auto& theme = tessik::theme::activeTheme();
        const auto on = getToggleState();
        const auto focused = hasKeyboardFocus (false);
        const auto b = getLocalBounds().toFloat();
        // One pixel is left free on each side, so a 24 px button gets a 22 px circle. The lower
        // limit of 0 keeps a button narrower than 2 px from giving a negative size.
        const juce::Rectangle<float> r (b.getX() + 1.0f, b.getY() + 1.0f, juce::jmax (b.getWidth() - 2.0f, 0.0f),
                                        juce::jmax (b.getHeight() - 2.0f, 0.0f));
        const auto accent = theme.colour (ColourRole::accentPrimary);

        g.setColour (on ? accent.withAlpha (down ? 0.34f : highlighted ? 0.28f : 0.2f)
                        : theme.colour (ColourRole::surfaceOverlay).withAlpha (down ? 0.34f : highlighted ? 0.3f : 0.2f));
        g.fillEllipse (r);
        if (on && (highlighted || focused))
        {
            g.setColour (accent.withAlpha (highlighted ? 0.16f : 0.1f));
            g.drawEllipse (r.expanded (2.0f), 2.0f);
        }
        // Focus wins over the on colour, so keyboard users see the same border on a lit and an
        // unlit button.
        g.setColour (focused ? theme.colour (ColourRole::borderFocus)
                     : on    ? accent.withAlpha (highlighted ? 0.92f : 0.74f)
                             : theme.colour (ColourRole::borderSubtle).withAlpha (highlighted ? 0.82f : 0.56f));
        // Half a pixel inside r, the 1 px outline ends exactly at r's edge. The 2 px one reaches
        // 0.5 px further, still within the free pixel around r.
        g.drawEllipse (r.reduced (0.5f), (highlighted || down || focused) ? 2.0f : 1.0f);
        // In a 22 px circle these two discs are 11 px and 6 px wide, and the glyph is stroked over
        // them afterwards.
        if (on)
        {
            g.setColour (accent.withAlpha (0.18f));
            g.fillEllipse (r.reduced (5.5f));
            g.setColour (theme.colour (ColourRole::surfaceRaised).withAlpha (0.32f));
            g.fillEllipse (r.reduced (8.0f));
        }
        g.setColour (on ? accent : theme.colour (ColourRole::textMuted).brighter (highlighted ? 0.18f : 0.04f));
        g.strokePath (primitives::powerGlyphPath (r),
                      juce::PathStrokeType (on ? 1.8f : 1.45f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        if (focused)
            tessik::theme::paintFocusRing (g, r.expanded (2.0f), 1, 4.0f);
    }
};

// The result is not bound to anything yet: the caller owns it and must attach a parameter and add
// it to the card.
std::unique_ptr<tessik::widgets::ScrubField> makeScrubField (bool bipolar, const juce::String& label, ValueFormatter formatter,
                                                             const juce::String& description)
{
    auto field = std::make_unique<tessik::widgets::ScrubField> (1, bipolar);
    field->setLabel (label);
    field->setValueFormatter (std::move (formatter));
    field->setDescription (description);
    return field;
}
} // namespace

// n must be 1 or 2, as 3 - n is used for the other oscillator. The initialisers run in the
// header's declaration order, so a new one may use only members declared before it.
OscCard::OscCard (QuarlowAudioProcessor& p, int n)
    : processor (p),
      apvts (p.apvts),
      oscIndex (n),
      rows (params::oscillatorRows (n)),
      rememberedLevel (audibleSourceLevelDb,
                       AudibleSetting::fallbackFor (p.apvts.getParameter (params::oscillatorRows (n).level.id), audibleSourceLevelDb, 0.0f))
{
    const auto letter = letterOf (oscIndex);
    const auto other = letterOf (3 - oscIndex);
    setHierarchyTier (*this, HierarchyTier::primary);

    title = std::make_unique<tessik::widgets::SectionTitle> ("Oscillator " + letter);
    addAndMakeVisible (*title);
    setTitle ("Oscillator " + letter + " panel");
    properties::setCardName (*this, "OSCILLATOR " + letter);

    copyButton = std::make_unique<tessik::widgets::CommandButton> ("Copy from " + other, 0);
    copyButton->setIcon (icons::painter (icons::IconId::copy, 1), 16);
    copyButton->setTooltip ("Copy all settings from OSC " + other + " to OSC " + letter
                            + " (wave, shape, envelope, pitch and level). Undoable.");
    copyButton->onClick = [this] { copyFromOtherOscillator(); };
    addAndMakeVisible (*copyButton);

    // A has no sync toggle at all: syncToggle stays null there, and code that uses it has to test
    // for that.
    if (oscIndex == 2)
    {
        syncToggle = std::make_unique<tessik::widgets::Toggle> ("SYNC");
        syncToggle->setTooltip (juce::String (juce::CharPointer_UTF8 ("Hard-sync OSC B to OSC A \xe2\x80\x94 B's phase resets on every A cycle.")));
        syncToggle->attachToParameter (apvts, params::syncOsc2.id);
        addAndMakeVisible (*syncToggle);
    }

    dcwView = std::make_unique<DcwVisualiser> (apvts, oscIndex);
    addAndMakeVisible (*dcwView);
    waveStrip = std::make_unique<WaveStrip> (apvts, oscIndex);
    addAndMakeVisible (*waveStrip);

    shapeKnob = makeKnob ("SHAPE", formatPercent, 2, false, false);
    shapeKnob->setCompact (true);
    shapeKnob->setTooltip ("Phase distortion amount. Appears as 'osc" + juce::String (oscIndex)
                           + " dcw' when selected as a modulation destination");
    shapeKnob->attachToParameter (apvts, rows.dcwDepth.id);
    matrix::wireKnobIfModulatable (*shapeKnob, processor, rows.dcwDepth.id);
    addAndMakeVisible (*shapeKnob);

    // PW goes through the matrix wiring like SHAPE and LVL, while SEMI and FINE below are only
    // attached to their parameters.
    pulseWidthField = makeScrubField (false, "PW", pulseWidthText, "Osc " + letter + " pulse width");
    pulseWidthField->attachToParameter (apvts, rows.pulseWidth.id);
    matrix::wireScrubFieldIfModulatable (*pulseWidthField, processor, rows.pulseWidth.id);
    addAndMakeVisible (*pulseWidthField);
    semitoneField = makeScrubField (false, "SEMI", semitoneText, "Oscillator " + letter + " semitone");
    semitoneField->attachToParameter (apvts, rows.semitone.id);
    addAndMakeVisible (*semitoneField);
    fineField = makeScrubField (true, "FINE", centsText, "Oscillator " + letter + " fine pitch");
    fineField->attachToParameter (apvts, rows.fine.id);
    addAndMakeVisible (*fineField);

    levelKnob = makeKnob ("LVL", levelFormatter, 0, false, false);
    levelKnob->setCompact (true);
    levelKnob->setTooltip ("Oscillator " + letter + " mix level");
    levelKnob->attachToParameter (apvts, rows.level.id);
    matrix::wireKnobIfModulatable (*levelKnob, processor, rows.level.id);
    addAndMakeVisible (*levelKnob);

    using tessik::widgets::AsyncParamListener;
    // One listener for each parameter: a level drag runs only the power refresh and leaves wave
    // and relation alone.
    waveListener = AsyncParamListener::forComponent (apvts, { rows.wave.id }, *this, [] (OscCard& c) { c.refreshWaveControls(); });
    relationListener = AsyncParamListener::forComponent (apvts, { params::oscRelation.id }, *this, [] (OscCard& c) { c.refreshRelation(); });
    levelListener = AsyncParamListener::forComponent (apvts, { rows.level.id }, *this,
                                                      [] (OscCard& c) { c.refreshPowerFromLevel(); });

    powerButton = std::make_unique<OscPowerButton>();
    powerButton->setTitle ("Oscillator " + letter + " enable");
    powerButton->setHelpText ("Toggle OSC " + letter + ". When off its level is at -inf dB.");
    powerButton->onClick = [this] { togglePower(); };
    powerButton->getProperties().set (primitives::ignoresParentAlphaProperty, true);
    addAndMakeVisible (*powerButton);

    // The first refreshes come after every control exists, since they end in resized(), which
    // dereferences nearly all of them without a null test.
    refreshWaveControls();
    // The cached relation starts at SPLIT; a stored LINKED or CLONE still has to be shown.
    relationState = -1;
    refreshRelation();
    // Set to the opposite of the true state so that the next call sees a difference and applies
    // the look. With a level at the off threshold isOff becomes false here, refreshPowerFromLevel
    // finds off to be true, and applyPowerState runs.
    isOff = ! (currentLevelDb() <= sourceOffLevelDb);
    refreshPowerFromLevel();
}

OscCard::~OscCard()
{
    // The listeners go first because their callbacks use the knobs and fields. Those are declared
    // after the listeners in the header, so the default order of destruction would delete them
    // while the listeners were still alive.
    levelListener.reset();
    relationListener.reset();
    waveListener.reset();
}

// Reads the parameter itself, not a cached copy, so a refresh judges the level as it stands at the
// time of the call.
double OscCard::currentLevelDb() const
{
    return rawParameterValue (apvts, rows.level.id);
}

// Updates the strip's selection, then decides from the wave whether PW is shown. It reads isOff
// and relationState, so both must be current before the call.
void OscCard::refreshWaveControls()
{
    auto* wave = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (rows.wave.id));
    auto index = wave != nullptr ? wave->getIndex() : 0;
    // An index outside 0 to 9 is treated as 0, so neither -1 nor 10 is used to index the table
    // below.
    if (index > 9 || index < 0)
        index = 0;
    waveStrip->refreshSelection();

    // Only B's cloned card leaves PW as the clone left it: A keeps editing its own pulse width.
    if (pulseWidthField == nullptr || isCloned())
        return;
    // The choice's position picks a table row, and the number stored in that row decides: 1, 2, 8
    // and 9 have a pulse width. Position and stored number need not be equal, so compare the
    // stored one.
    const auto row = waveInfoTable[(size_t) index].index;
    const auto hasPulseWidth = row == 1 || row == 2 || row == 8 || row == 9;
    pulseWidthField->setVisible (hasPulseWidth);
    pulseWidthField->setEnabled (hasPulseWidth);
    // The same 0.85 that applyPowerState uses: a wave change on a card that is off must not bring
    // PW back to full strength.
    pulseWidthField->setAlpha (isOff ? 0.85f : 1.0f);
    // PW gets bounds only while it is visible, so showing it needs a new layout.
    resized();
}

// Switches the card between its normal and its cloned look. The steps build on each other: store
// the state, set the clone look, then let the wave and power refreshes correct it for a card that
// is not cloned.
void OscCard::refreshRelation()
{
    const auto index = [this]
    {
        auto* relation = dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter (params::oscRelation.id));
        const auto i = relation != nullptr ? relation->getIndex() : 0;
        // Anything but 1 (LINKED) or 2 (CLONE) counts as 0 (SPLIT), also when the parameter is
        // missing.
        return i == 1 || i == 2 ? i : 0;
    }();
    if (index == relationState)
        return;
    // Stored before isCloned() is asked, because that reads relationState.
    relationState = index;
    const auto cloned = isCloned();

    setHierarchyTier (*this, cloned ? HierarchyTier::utility : HierarchyTier::primary);
    copyButton->setVisible (! cloned);
    copyButton->setEnabled (! cloned);
    copyButton->setAlpha (cloned ? 0.0f : 1.0f);
    dcwView->setAlpha (cloned ? 0.55f : 1.0f);
    // A clone sounds A's wave at A's depth: that is the wave this card shows.
    dcwView->showOscillator (cloned ? 1 : oscIndex);
    // A clone's depth is A's: dragging B's view would change a value that does nothing.
    dcwView->setEnabled (! cloned);
    // A clone's own settings do nothing: disabled, each of these draws itself dimmed. Dimming the
    // component as well would take them to about a tenth, too faint to read.
    for (juce::Component* c : { (juce::Component*) pulseWidthField.get(), (juce::Component*) shapeKnob.get(),
                                (juce::Component*) levelKnob.get(), (juce::Component*) waveStrip.get() })
    {
        c->setAlpha (1.0f);
        c->setEnabled (! cloned);
    }
    // Leaving CLONE, the loop above has enabled PW whatever the wave is, and this call hides and
    // disables it again for a wave without pulse width.
    refreshWaveControls();
    // Has to follow the alphas set above: for an oscillator that is off and leaves CLONE it takes
    // the view from 1.0 to 0.14 and the strip and SHAPE from 1.0 to 0.85.
    applyPowerState();
    resized();
    repaint();
}

void OscCard::refreshPowerFromLevel()
{
    const auto level = currentLevelDb();
    // Comes before the early return: a move from one sounding level to another leaves isOff as it
    // is, yet rememberedLevel still has to see it.
    rememberedLevel.observe ((float) level);
    // The threshold itself counts as off. The constructor uses the same comparison, so change both
    // together.
    const auto off = level <= sourceOffLevelDb;
    if (off == isOff)
        return;
    isOff = off;
    applyPowerState();
}

// Brings the card's look in line with isOff, which the caller must have updated. It writes no
// parameter, so it can run again at any time without causing an edit.
void OscCard::applyPowerState()
{
    // The button shows this oscillator's own level, the one its click switches, also in CLONE.
    powerButton->setToggleState (! isOff, juce::dontSendNotification);
    if (isCloned())
    {
        // A clone sounds at A's level whatever its own is: never shown off, its clone dimming kept.
        title->setSubtitle ({});
        resized();
        repaint();
        return;
    }
    // Overrides the tier refreshRelation has just set, so a card that is off drops to utility
    // although it is not cloned.
    const auto tier = isOff ? HierarchyTier::utility : HierarchyTier::primary;
    setHierarchyTier (*this, tier);
    const auto dim = isOff ? 0.85f : 1.0f;
    primitives::setAlphaUnlessIgnored (title.get(), dim);
    title->setSubtitle (isOff ? "OFF" : "");
    powerButton->setAlpha (1.0f);
    dcwView->setAlpha (isOff ? 0.14f : 1.0f);
    primitives::setAlphaUnlessIgnored (waveStrip.get(), dim);
    primitives::setAlphaUnlessIgnored (shapeKnob.get(), dim);
    // PW dims with the rest and comes back with it: left at 0.85 it looked off on a sounding card
    // until the next wave change.
    primitives::setAlphaUnlessIgnored (pulseWidthField.get(), dim);
    // The "OFF" subtitle widens the title, so the header is laid out again.
    resized();
    repaint();
}

// The level to come back to is kept in rememberedLevel, which refreshPowerFromLevel feeds with the
// levels it reads.
void OscCard::togglePower() { rememberedLevel.togglePower (apvts, rows.level.id, isOff, sourceOffLevelDb); }

// Both settings() lists are paired by position, so they must name the same settings in the same
// order. Values travel in normalised 0 to 1 form, which gives the same real value only where both
// parameters have the same range.
void OscCard::copyFromOtherOscillator()
{
    const auto letter = letterOf (oscIndex);
    const auto other = letterOf (3 - oscIndex);

    {
        // The extra scope ends the undo step before the toast is shown.
        const quarlow::ScopedUndoStep step (processor.undoSteps, "Copy OSC " + other + " to OSC " + letter);
        const auto mine = rows.settings();
        const auto others = params::oscillatorRows (3 - oscIndex).settings();
        for (std::size_t i = 0; i < mine.size(); ++i)
        {
            auto* source = apvts.getParameter (others[i]->id);
            auto* destination = apvts.getParameter (mine[i]->id);
            // A missing parameter skips just this pair, and the remaining settings are still
            // copied.
            if (source == nullptr || destination == nullptr)
                continue;
            // JUCE expects a begin and an end gesture around a change so that the host can record
            // it as an edit by the user.
            destination->beginChangeGesture();
            destination->setValueNotifyingHost (source->getValue());
            destination->endChangeGesture();
        }
    }

    // getTopLevelComponent returns the card itself when it has no parent, so the dereference is
    // valid.
    tessik::widgets::Toast::show (*getTopLevelComponent(), "OSC " + letter + " copied from OSC " + other + ". Undo",
                                  tessik::widgets::Toast::Tone::success, 4000);
}

void OscCard::paint (juce::Graphics& g)
{
    // The frame goes first, then a plate under the wave view. Children paint later, so the plate
    // shows through when applyPowerState fades the view to 0.14.
    SectionFrame::paint (g);
    const auto view = layoutOscCard (getLocalBounds()).rects[OscCardLayout::waveView];
    if (view.isEmpty())
        return;
    const auto area = view.toFloat();
    g.setColour (token (Token::bgSurface2).withAlpha (0.35f));
    g.fillRoundedRectangle (area, 2.0f);
    g.setColour (token (Token::borderHair).withAlpha (0.2f));
    g.drawRoundedRectangle (area.getX() + 0.5f, area.getY() + 0.5f, juce::jmax (area.getWidth() - 1.0f, 0.0f),
                            juce::jmax (area.getHeight() - 1.0f, 0.0f), 2.0f, 1.0f);
}

// Lays a veil and an edge bar over the finished children. A cloned B gets both, a card that is off
// gets the veil, and LINKED adds a fainter bar on either card, also together with the off veil.
void OscCard::paintOverChildren (juce::Graphics& g)
{
    const auto cloned = isCloned();
    const auto dimmed = isOff && ! cloned;
    if (! cloned && ! dimmed && relationState != 1)
        return;
    // Starts below the header, which ends at y 32, so title and power button stay unveiled. A 300
    // by 300 card gives an area 284 wide from y 44 to y 292.
    const juce::Rectangle<float> area (8.0f, 44.0f, (float) getWidth() - 16.0f, (float) getHeight() - 52.0f);
    if (area.getWidth() <= 0.0f || area.getHeight() <= 0.0f)
        return;
    if (cloned || dimmed)
    {
        g.setColour (token (Token::bgGround).withAlpha (cloned ? 0.14f : 0.18f));
        g.fillRoundedRectangle (area, 2.0f);
    }
    if (cloned || relationState == 1)
    {
        g.setColour (token (Token::accentPrimary).withAlpha (cloned ? 0.72f : 0.45f));
        g.fillRoundedRectangle (area.getX(), area.getY() + 4.0f, 3.0f, juce::jmax (area.getHeight() - 8.0f, 0.0f), 1.5f);
    }
}

void OscCard::resized()
{
    const auto layout = layoutOscCard (getLocalBounds());
    auto header = layout.rects[OscCardLayout::header];
    bool placed = false;
    // Cuts slots from the right end of the header, with 8 px between neighbours. For B with a 300
    // px header, power leaves 276, copy leaves 172 and sync leaves 108 for the title.
    const auto takeSlot = [&] (juce::Component& c, int slotWidth, int maxWidth)
    {
        if (placed)
        {
            if (header.getWidth() <= 8)
                return;
            header.removeFromRight (8);
        }
        const auto slot = header.removeFromRight (juce::jmin (slotWidth, header.getWidth()));
        c.setBounds (slot.withSizeKeepingCentre (juce::jmin (maxWidth, slot.getWidth()), juce::jmin (24, slot.getHeight())));
        placed = true;
    };
    takeSlot (*powerButton, 24, 24);
    // Hidden in CLONE, the copy button takes no slot, and the title gains its 96 px and the gap of
    // 8.
    if (copyButton->isVisible())
        takeSlot (*copyButton, 96, 96);
    if (syncToggle != nullptr && syncToggle->isVisible())
        takeSlot (*syncToggle, 56, 56);

    const auto titleText = ("OSCILLATOR " + letterOf (oscIndex)).toUpperCase();
    // Measured text is rounded up so that a fraction of a pixel does not cut the last letter.
    // Without a subtitle 12 px are added, with one 20 px plus its own width.
    auto titleWidth = (int) std::ceil (type::font (type::style::label).getStringWidthFloat (titleText));
    const auto subtitle = title->getSubtitle();
    titleWidth += subtitle.isEmpty() ? 12 : 20 + (int) std::ceil (type::font (type::style::detail).getStringWidthFloat (subtitle));
    title->setBounds (header.withWidth (juce::jmin (titleWidth, header.getWidth())));

    dcwView->setBounds (layout.rects[OscCardLayout::waveView]);
    // The strip draws its focus ring in a margin around its cells.
    waveStrip->setBounds (layout.rects[OscCardLayout::waveStrip].expanded (WaveStrip::focusMargin));
    const auto shapeArea = layout.rects[OscCardLayout::shapeBox];
    // The layout's box is at most 104 by 86 px, so the knob fills it; a taller knob needs a taller
    // box in layoutOscCard.
    shapeKnob->setBounds (shapeArea.withSizeKeepingCentre (juce::jmin (104, shapeArea.getWidth()), juce::jmin (108, shapeArea.getHeight())));
    const auto levelArea = layout.rects[OscCardLayout::levelBox];
    levelKnob->setBounds (levelArea.withSizeKeepingCentre (juce::jmin (44, levelArea.getWidth()), levelArea.getHeight()));

    auto row = layout.rects[OscCardLayout::scrubRow];
    // Without a scrub row the fields get empty bounds, so they do not stay where an earlier,
    // larger layout put them.
    if (row.isEmpty())
    {
        semitoneField->setBounds ({});
        fineField->setBounds ({});
        pulseWidthField->setBounds ({});
        return;
    }
    // SEMI and FINE as wide as PW: at 64 px their labels left no room for "-24 st" or "−50 ct".
    semitoneField->setBounds (row.removeFromLeft (juce::jmin (96, row.getWidth())));
    row.removeFromLeft (juce::jmin (4, row.getWidth()));
    fineField->setBounds (row.removeFromLeft (juce::jmin (96, row.getWidth())));
    // All three fields at full width need 96 + 4 + 96 + 4 + 96 = 296 px. In a row of 250 px PW
    // gets the last 50.
    if (pulseWidthField->isVisible())
    {
        row.removeFromLeft (juce::jmin (4, row.getWidth()));
        pulseWidthField->setBounds (row.removeFromLeft (juce::jmin (96, row.getWidth())));
    }
    else
    {
        pulseWidthField->setBounds ({});
    }
}
} // namespace quarlow::ui::widgets
