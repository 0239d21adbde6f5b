/*
 * Lays out and paints the top bar and links its controls to the processor's parameters and the
 * editor's callbacks. Button clicks go straight out through the callbacks, while the two chips
 * edit their attached parameters directly. The tempo chip has two modes, which refreshBpm
 * switches: an editable internal tempo, or a disabled readout of the host's. That method is
 * reached from the constructor, from the parameter listener and from the editor's tick, so it
 * remembers what it last showed and returns early when nothing differs.
 */
#include "Header.h"
#include "parameters/ParameterTable.h"

#include "FormatNumber.h"
#include "ParameterAccess.h"
#include "processor/QuarlowAudioProcessor.h"
#include "tessik/type/TypeScale.h"
#include "TypeScale.h"
#include "ui/themes/ThemeTokens.h"

namespace quarlow::ui
{
namespace
{
// The output meter's scale ends here; a louder level is shown at the top.
constexpr float meterTopDb = 6.0f;
} // namespace

Header::MenuButton::MenuButton() : tessik::widgets::IconButton ("settings", &MenuButton::paintBars) {}

void Header::MenuButton::paintBars (juce::Graphics& g, const juce::Rectangle<float>& area, juce::Colour colour)
{
    // The bars fill a centred square of at most 18 pixels. At 18 the stroke is 1.5, so the tops
    // lie 0, 8.25 and 16.5 below the square's top, with equal gaps of 6.75.
    const float e = std::min ({ area.getWidth(), area.getHeight(), 18.0f });
    const auto square = juce::Rectangle<float> (e, e).withCentre (area.getCentre());
    const float t = std::max (e / 12.0f, 1.5f);
    g.setColour (colour);
    for (const float top : { square.getY(), square.getY() + t + (e - 3.0f * t) / 2.0f, square.getBottom() - t })
        g.fillRoundedRectangle (square.getX(), top, e, t, t / 2.0f);
}

Header::Header (QuarlowAudioProcessor& p) : processor (p), tree (&p.apvts)
{
    menuButton.setSize (48, 48);
    menuButton.setTitle ("Workflow & settings");
    menuButton.setTooltip ("Workflow & settings");

    addAndMakeVisible (navigator);
    // Each handler tests its callback at click time, so the editor may set it after construction
    // or leave it empty.
    navigator.onPrevious = [this] { if (onPrevious) onPrevious(); };
    navigator.onNext = [this] { if (onNext) onNext(); };
    navigator.onBrowse = [this] { if (onBrowse) onBrowse(); };

    addAndMakeVisible (compareButton);
    compareButton.setTooltip ("Compare snapshots");
    compareButton.onClick = [this] { if (onCompare) onCompare (compareButton); };

    addAndMakeVisible (manageButton);
    manageButton.setTooltip ("Manage presets: randomise, save, load from file");
    manageButton.onClick = [this] { if (onManage) onManage (manageButton); };

    addAndMakeVisible (bpmChip);
    bpmChip.setTextStyle (tessik::type::style::value);
    bpmChip.attachToParameter (*tree, params::lfoSyncBpm.id);
    bpmChip.setValueFormatter (&Header::formatTempo);

    addAndMakeVisible (masterChip);
    masterChip.setTextStyle (tessik::type::style::value);
    masterChip.attachToParameter (*tree, params::outputGain.id);
    masterChip.setTooltip ("Master output gain. Click to edit.");
    masterChip.setValueFormatter (&Header::formatGain);

    addAndMakeVisible (meter);
    addAndMakeVisible (menuButton);
    menuButton.onClick = [this] { if (onMenu) onMenu(); };

    tempoListener = tessik::widgets::AsyncParamListener::forComponent (*tree, { params::lfo1Sync.id, params::lfoSyncBpm.id }, *this,
                                                                       [] (Header& header) { header.refreshBpm(); });
    // Nothing has been shown yet, so this first call always gets past the early return and sets
    // the chip's label, state and tooltip.
    refreshBpm();
}

// Ends the listener while the chip and the other members its callback uses still exist.
Header::~Header() { tempoListener.reset(); }

juce::String Header::formatTempo (double bpm) { return juce::String (bpm, bpm < 100.0 ? 1 : 0); }

// Positive levels get no plus sign: 3 gives "3.0 dB" and -6 gives "-6.0 dB".
juce::String Header::formatGain (double db) { return db <= -59.5 ? juce::String ("OFF") : formatNumber (db, 1) + " dB"; }

void Header::refreshBpm()
{
    const bool sync = choiceIndex (*tree, params::lfo1Sync.id) > 0;
    double shownTempo = 0.0;
    if (sync)
    {
        // The host's tempo as the audio thread last published it; the play head is the audio thread's.
        shownTempo = processor.hostTempoBpm.load (std::memory_order_relaxed);
        // The negated test also catches NaN, as well as zero and negative tempos. The internal
        // tempo stands in then, or 120 if its parameter does not exist.
        if (! (shownTempo > 0.0))
            shownTempo = tree->getParameter (params::lfoSyncBpm.id) != nullptr ? getParameterValue (*tree, params::lfoSyncBpm.id) : 120.0;
    }

    // Runs on every editor tick: only a change of mode or of the host's tempo is worth a repaint.
    if (shownBpmSync.has_value() && *shownBpmSync == sync && (! sync || shownHostTempo == shownTempo))
        return;
    // With sync off the stored tempo is 0 and takes no part in the comparison, because the chip
    // then shows its own parameter.
    shownBpmSync = sync;
    shownHostTempo = shownTempo;

    bpmChip.setLabel (sync ? "SYNC" : "BPM");
    bpmChip.setEnabled (! sync);
    if (sync)
    {
        // The formatter ignores the chip's value and prints the tempo it captured, so each new
        // host tempo needs a new formatter. The parameter itself is left untouched.
        bpmChip.setValueFormatter ([t = shownTempo] (double) { return formatTempo (t); });
        bpmChip.setTooltip ("Host tempo (read-only while sync is active)");
    }
    else
    {
        bpmChip.setValueFormatter (&Header::formatTempo);
        bpmChip.setTooltip ("Internal tempo used for LFO sync. Click to edit.");
    }
    bpmChip.repaint();
}

// Keeps the level within -120 to 6 dB: negative infinity becomes -120, and 9 becomes 6.
void Header::setOutputLevel (float db) { meter.setLevelDb (db < -120.0f ? -120.0f : std::min (db, meterTopDb)); }

void Header::setPresetPlace (const juce::String& list, int index, int count, bool canStep, const juce::String& progress)
{
    // Progress is dropped once the index is above 0. The trim removes the leading space when the
    // list name is empty, and the count passed on is at least 1.
    navigator.setPlace (progress.isEmpty() || index > 0 ? list : (list + " " + progress).trim(), index, std::max (1, count));
    navigator.getPreviousButton().setEnabled (canStep);
    navigator.getNextButton().setEnabled (canStep);
    navigator.repaint();
}

void Header::setPresetName (const juce::String& name) { navigator.setPresetName (name); }

void Header::resized()
{
    // Fixed columns with 8 pixels between neighbours, ending at 1336. The stretch from 56 to 216
    // is left free for the badge and name that paint draws, so a change to these numbers must be
    // matched there.
    const int x = 0;
    const int y = (getHeight() - 32) / 2;
    menuButton.setBounds (x, y, 48, 32);
    navigator.setBounds (x + 224, y, 552, 32);
    compareButton.setBounds (x + 784, y, 104, 32);
    manageButton.setBounds (x + 896, y, 104, 32);
    bpmChip.setBounds (x + 1008, y, 104, 32);
    masterChip.setBounds (x + 1120, y, 192, 32);
    meter.setBounds (x + 1320, y, 16, 32);
}

void Header::paint (juce::Graphics& g)
{
    const int x = 0;
    const int y = (getHeight() - 32) / 2;
    const auto brand = token (Token::accentBrand);
    // The output meter repaints a few rows of the header 60 times a second while sound plays:
    // the logo and name are drawn only where the repaint reaches them.
    if (g.clipRegionIntersects ({ x + 56, y, 48, 32 }))
    {
        // The clip to the rounded badge keeps the logo inside its corners. It must be undone at
        // the end of this block, or the name beside it would be clipped away.
        const juce::Graphics::ScopedSaveState saved (g);
        juce::Path badge;
        badge.addRoundedRectangle (juce::Rectangle<float> ((float) x + 56.0f, (float) y, 48.0f, 32.0f), 12.0f);
        g.reduceClipRegion (badge);
        if (logoPainter)
            logoPainter (g, juce::Rectangle<float> ((float) x + 60.0f, (float) y + 4.0f, 40.0f, 24.0f), brand);
    }
    if (g.clipRegionIntersects ({ x + 112, y, 104, 32 }))
        type::drawText (g, type::style::brand, "QUARLOW", { x + 112, y, 104, 32 }, brand, juce::Justification::centredLeft);
}
} // namespace quarlow::ui
