/*
 * Builds the Perform page's live controls and keeps them in step with the processor, which holds
 * the real state. Some controls are attached to parameters directly; the buttons instead write
 * through click handlers and are then redrawn from the processor by one refresh method. That same
 * refresh runs from the timer, so changes made elsewhere, such as host automation, reach the
 * buttons too. Headings and the mode caption are not components: they are painted into rectangles
 * that the last resize stored.
 */
#include "PerformControls.h"
#include "parameters/ParameterTable.h"
#include "ui/widgets/OnScreen.h"

#include "PerformValueText.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/theme/Theme.h"
#include "tessik/type/TypeScale.h"
#include "tessik/widgets/ChipPainting.h"
#include "ui/ParameterAccess.h"
#include "ui/TypeScale.h"

namespace quarlow::ui::widgets
{
namespace
{
// Looks the colour up in the active theme on every call, so a paint after a theme change uses the
// new colours.
juce::Colour roleColour (tessik::theme::ColourRole role)
{
    return tessik::theme::activeTheme().colour (role);
}
} // namespace

// Handlers and attachments are in place before the first refresh, and the timer starts last, once
// there is a complete set of controls to update. The processor is held by reference and must
// outlive this component.
PerformControls::PerformControls (QuarlowAudioProcessor& p) : processor (p), parameters (p.apvts)
{
    setTitle ("Performance controls");
    configureVoiceControls();
    configurePhraseControls();
    configureDropdowns();
    refreshFromProcessor();
    startTimerHz (24);
}

// Stops the ticks while the controls they update still exist.
PerformControls::~PerformControls()
{
    stopTimer();
}

void PerformControls::configureVoiceControls()
{
    octave.setTextStyle (tessik::type::style::control);
    octave.setChipStyle (tessik::widgets::ChipPaintSpec::insetStyle);
    octave.setTooltip ("Octave offset");
    octave.attachToParameter (parameters, params::octave.id);
    // The parameter holds a choice index, so the chip shows that choice's text, shortened. The
    // value is rounded and clamped before indexing, and a parameter that is absent or not a choice
    // reads "0".
    octave.setValueFormatter ([this] (double value) {
        auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameters.getParameter (params::octave.id));
        if (choice == nullptr)
            return juce::String ("0");
        return octaveChipText (choice->choices[juce::jlimit (0, choice->choices.size() - 1, (int) std::lround (value))]);
    });
    // The way back from text to index: typing "+1" gives choice 3, as the octaves -2 to 2 sit at
    // indices 0 to 4.
    octave.setTextParser (parseOctaveChipText);

    glide.setTextStyle (tessik::type::style::control);
    glide.setChipStyle (tessik::widgets::ChipPaintSpec::insetStyle);
    glide.setTooltip ("Portamento time");
    glide.attachToParameter (parameters, params::glideTime.id);
    glide.setValueFormatter (glideTimeText);

    legato.setTextStyle (tessik::type::style::control);
    legato.setTooltip ("Legato mode");
    legato.attachToParameter (parameters, params::legato.id);

    for (auto* c : std::initializer_list<juce::Component*> { &octave, &glide, &legato })
        addAndMakeVisible (c);
}

void PerformControls::configurePhraseControls()
{
    previewLoop.setButtonText ("PREVIEW LOOP");
    latch.setButtonText ("LATCH NOTES");

    // One row per button. The reference ties the row to a member, and each click function is
    // copied into its button, so the table can go when this method returns.
    struct TabSetup
    {
        tessik::widgets::Tab& tab;
        const char* tooltip;
        const char* title;
        std::function<void()> click;
    };
    const TabSetup tabs[] = {
        { previewLoop, "Start or stop the written pattern without changing playback mode", "Preview loop",
          [this] { processor.setPreviewLoopEnabled (previewLoop.getToggleState()); } },
        { latch, "Latch incoming and on-screen notes until released by Panic", "Latch notes",
          [this] { processor.setLatchNotes (latch.getToggleState()); } },
        { off, "No pattern or arp triggering from held notes", "Off (no pattern triggering)", [this] { selectPerformMode (0); } },
        { seq, "Play the Pattern page sequence from held notes", "Seq (pattern from held notes)", [this] { selectPerformMode (1); } },
        { arp, "Arpeggiate held notes using the arp settings", "Arp (arpeggiate held notes)", [this] { selectPerformMode (2); } },
        { retrigger, "Restart sequencer on new held note", "Retrigger (restart pattern on new note)",
          [this] { writeRetrigger (retrigger.getToggleState()); } },
    };
    // JUCE flips the toggle before calling onClick, so the handlers above read the new state from
    // getToggleState.
    for (const auto& setup : tabs)
    {
        setup.tab.setClickingTogglesState (true);
        setup.tab.setTooltip (setup.tooltip);
        setup.tab.onClick = setup.click;
        setup.tab.setTitle (setup.title);
        addAndMakeVisible (setup.tab);
    }
}

void PerformControls::configureDropdowns()
{
    struct BoxSetup
    {
        tessik::widgets::ComboBox& box;
        const char* parameterId;
        const char* tooltip;
        juce::StringArray items;
    };
    const BoxSetup boxes[] = {
        { keyRoot, params::keyRoot.id, "Scale root", { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" } },
        { keyScale, params::keyScale.id, "Scale lock",
          { "chromatic", "major", "minor", "harm minor", "dorian", "phrygian", "lydian", "mixolydian", "locrian", "pent major",
            "pent minor", "blues" } },
        { arpPattern, params::arpMode.id, "Arpeggiator pattern", { "up", "down", "up-down", "random", "as played" } },
        { arpRate, params::arpRate.id, "Arpeggiator rate", { "1/4", "1/4t", "1/8", "1/8t", "1/16", "1/16t", "1/32" } },
        { holdRelease, params::holdReleaseMode.id, "What the sequence does when notes are released", { "stop", "finish loop", "latch" } },
    };
    // Items go in before the parameter is attached, so there is an entry to select when its value
    // arrives. Ids count from 1 because JUCE uses 0 for no selection.
    for (const auto& setup : boxes)
    {
        setup.box.addItemList (setup.items, 1);
        setup.box.setTooltip (setup.tooltip);
        setup.box.attachToParameter (parameters, setup.parameterId);
        addAndMakeVisible (setup.box);
    }
}

// Clamped to 0..2 so that the result can serve as an index into the three mode buttons: a stored 5
// would read as 2.
int PerformControls::currentPerformMode() const
{
    return juce::jlimit (0, 2, (int) getParameterValue (parameters, params::performMode.id));
}

// The refresh is what makes the three buttons exclusive, as no radio group is set here. Clicking
// SEQ while it is already on flips it off; mode 1 is written again and the refresh lights it once
// more.
void PerformControls::selectPerformMode (int mode)
{
    setChoiceIndex (parameters, params::performMode.id, mode);
    refreshFromProcessor();
}

// Writes the parameter when the value differs, so a click that changes nothing sends no parameter
// change to the host. The refresh runs either way, which returns the button to the stored state if
// the parameter could not be found.
void PerformControls::writeRetrigger (bool on)
{
    if (auto* parameter = dynamic_cast<juce::AudioParameterBool*> (parameters.getParameter (params::seqRetrigger.id)))
        if (parameter->get() != on)
            setParameterValue (parameters, params::seqRetrigger.id, on ? 1.0f : 0.0f);
    refreshFromProcessor();
}

// Sets the buttons without notification: a notifying toggle would run onClick and write the value
// straight back to the processor, here from every timer tick.
void PerformControls::refreshFromProcessor()
{
    const bool loop = processor.isPreviewLoopEnabled();
    previewLoop.setToggleState (loop, juce::dontSendNotification);
    previewLoop.setButtonText (loop ? "STOP LOOP" : "PREVIEW LOOP");
    previewLoop.setTitle (loop ? "Stop preview loop" : "Preview loop");

    latch.setToggleState (processor.latchNotes.load(), juce::dontSendNotification);

    const int mode = currentPerformMode();
    for (int i = 0; i < 3; ++i)
        modeButtons[(size_t) i]->setToggleState (i == mode, juce::dontSendNotification);

    // Retrigger can be clicked in sequencer mode alone, but its lit state follows the parameter in
    // every mode, so the setting is still visible while disabled.
    retrigger.setEnabled (mode == 1);
    retrigger.setTooltip (mode == 1 ? "Restart sequencer on new held note"
                                    : "Restart sequencer on new held note (requires sequencer mode)");
    retrigger.setToggleState (getParameterValue (parameters, params::seqRetrigger.id) > 0.5f, juce::dontSendNotification);
}

// A running preview loop takes precedence over the mode, since it plays whichever mode is chosen.
juce::String PerformControls::modeCaption() const
{
    if (processor.isPreviewLoopEnabled())
        return "Preview loop running";
    switch (currentPerformMode())
    {
        case 1: return "Seq - pattern follows held notes";
        case 2: return "Arp - arpeggiates held notes";
        default: return "Off - play the synth directly";
    }
}

// Does nothing while off screen; the first tick after returning brings the buttons up to date and
// compares against the last values shown.
void PerformControls::timerCallback()
{
    if (! isOnScreen (*this))
        return;
    // The shown octave starts at -1, which no choice index equals, so the first tick on screen
    // repaints the chip.
    refreshFromProcessor();
    // The page stands open for hours: only a chip or caption whose text moved is worth a frame.
    if (const float value = getParameterValue (parameters, params::octave.id); value != shownOctave)
    {
        shownOctave = value;
        octave.repaint();
    }
    // Just the caption's rectangle is invalidated, leaving the rest of the strip alone.
    if (auto caption = modeCaption(); caption != shownCaption)
    {
        shownCaption = std::move (caption);
        repaint (layout.modeCaption);
    }
}

// Relies on the rectangles from the last resize. Headings squeezed to nothing are skipped, and the
// caption is built afresh here, so it is right even if a paint comes before the next tick.
void PerformControls::paint (juce::Graphics& g)
{
    using tessik::theme::ColourRole;
    const auto headingColour = roleColour (ColourRole::textMuted);
    const std::pair<const char*, juce::Rectangle<int>> headings[] = {
        { "VOICE", layout.voiceHeading }, { "PHRASE", layout.phraseHeading }, { "PLAYBACK MODE", layout.modeHeading },
        { "KEY", layout.keyHeading },     { "ARP", layout.arpHeading },       { "ON RELEASE", layout.releaseHeading },
    };
    for (const auto& [text, area] : headings)
        if (area.getWidth() > 0 && area.getHeight() > 0)
            type::drawText (g, type::style::bodySmall, text, area, headingColour, juce::Justification::centredLeft);
    type::drawText (g, type::style::bodySmall, modeCaption(), layout.modeCaption, roleColour (ColourRole::textMuted), juce::Justification::centredLeft);
}

// The layout is kept as a member because paint and the timer need its heading and caption
// rectangles later. The mode rectangles are matched by index, so they must stay in the order off,
// seq, arp.
void PerformControls::resized()
{
    layout = layoutPerformControls (getLocalBounds());
    octave.setBounds (layout.octave);
    glide.setBounds (layout.glide);
    legato.setBounds (layout.legato);
    previewLoop.setBounds (layout.previewLoop);
    latch.setBounds (layout.latch);
    for (size_t i = 0; i < modeButtons.size(); ++i)
        modeButtons[i]->setBounds (layout.modes[i]);
    retrigger.setBounds (layout.retrigger);
    holdRelease.setBounds (layout.release);
    keyRoot.setBounds (layout.keyRoot);
    keyScale.setBounds (layout.keyScale);
    arpPattern.setBounds (layout.arpPattern);
    arpRate.setBounds (layout.arpRate);
}
} // namespace quarlow::ui::widgets
