/*
 * Draws two saturation curves from the current drive and mode parameters and lets the mouse change
 * the drive. No copy of either value is kept: a parameter change asks for a repaint, and paint
 * reads both again. Drags go through the ParameterDrag member, while typed text travels from the
 * inline editor to commitText; both act on the same parameter. The slot's ticket ties an editor
 * callback to the field it was made for.
 */
#include "DriveThumbnail.h"
#include "parameters/ParameterTable.h"

#include "CurvePath.h"
#include "dsp/drive/DriveShaper.h"
#include "processor/parameters/ParameterText.h"
#include "tessik/theme/SurfacePainters.h"
#include "tessik/widgets/InlineValueEditor.h"
#include "tessik/widgets/TypedValueText.h"
#include "ui/themes/ThemeTokens.h"
#include "ui/TypeScale.h"

#include <cmath>

namespace quarlow::ui::widgets
{
namespace
{
// Normalised curves peak at 1, so a value range of about 2.22 each way puts the peak at 45% of the
// way to either limit.
constexpr float curveRange = 1.0f / 0.45f;

// Built on each call, so a repaint takes the accent as the theme has it then. Hue counts in full
// turns: -0.08 is about 29 degrees back.
juce::Colour curveColour() { return token (Token::accentEmber).withRotatedHue (-0.08f); }
} // namespace

DriveThumbnail::DriveThumbnail (juce::AudioProcessorValueTreeState& t) : tree (t)
{
    // An id the tree doesn't know gives null, so paint falls back to 0 dB and mode 0, and a
    // double-click does nothing.
    drive = tree.getParameter (params::drive.id);
    driveMode = tree.getParameter (params::driveMode.id);
    listener = tessik::widgets::AsyncParamListener::forComponent (tree, { params::drive.id, params::driveMode.id }, *this,
                                                                  [] (DriveThumbnail& thumbnail) { thumbnail.repaint(); });
    drag.parameter = drive;
    drag.horizontal = 0;
    drag.setPixelsPerUnit (200.0);
    setSize (160, 68);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setTitle ("Drive curve");
    setTooltip ("Saturation curve. Drag up/down to adjust drive amount, double-click to enter value.");
}

DriveThumbnail::~DriveThumbnail()
{
    // A drag still open when the card goes must not leave the host inside a gesture.
    drag.end();
}

float DriveThumbnail::transferCurve (int mode, float x, float gain)
{
    return dsp::DriveShaper::curveAtPoint (mode, x, (double) gain);
}

std::vector<float> DriveThumbnail::normalisedCurve (int mode, float gain)
{
    std::vector<float> values ((size_t) numPoints);
    float peak = 0.0f;
    // With 96 points, i = 0 gives x = -1 and i = 95 gives x = 1. The peak is known only after the
    // last point, so scaling needs a second pass.
    for (int i = 0; i < numPoints; ++i)
    {
        values[(size_t) i] = transferCurve (mode, (float) i / (numPoints - 1) * 2.0f - 1.0f, gain);
        peak = juce::jmax (peak, std::abs (values[(size_t) i]));
    }
    // A curve of zeros has no peak to divide by and stays flat.
    if (peak > 0.0f)
        for (auto& v : values)
            v /= peak;
    return values;
}

void DriveThumbnail::paint (juce::Graphics& g)
{
    tessik::theme::paintKeptDisplayWell (g, *this, getLocalBounds().toFloat(), tessik::theme::SurfaceRole::displayWell);
    const auto plot = juce::Rectangle<float> (4.0f, 4.0f, (float) juce::jmax (getWidth() - 8, 0), (float) juce::jmax (getHeight() - 8, 0));
    // At 8 px or less in either direction the 4 px insets leave no plot, and just the well is
    // shown.
    if (plot.getWidth() <= 0.0f || plot.getHeight() <= 0.0f)
        return;

    const float db = drive != nullptr ? drive->convertFrom0to1 (drive->getValue()) : 0.0f;
    const int mode = driveMode != nullptr ? juce::jlimit (0, 2, juce::roundToInt (driveMode->convertFrom0to1 (driveMode->getValue()))) : 0;

    g.setColour (token (Token::textTertiary).withMultipliedAlpha (0.4f));
    g.fillRect (plot.getX(), plot.getCentreY() - 0.25f, plot.getWidth(), 0.5f);

    const auto colour = curveColour();
    // At 0 dB the ghost's gain is 10^0.6, about 3.98. It fades as the drive rises: alpha 0.3 at 0
    // dB, 0.18 at 6 dB and 0.06 from 12 dB up.
    const auto ghost = normalisedCurve (mode, std::pow (10.0f, (db + 12.0f) / 20.0f));
    g.setColour (colour.withMultipliedAlpha (0.3f - juce::jlimit (0.0f, 12.0f, db) * 0.24f / 12.0f));
    g.strokePath (buildCurvePath (plot, ghost.data(), numPoints, -curveRange, curveRange), juce::PathStrokeType (1.0f));

    // The gain has a floor of 1, so a drive below 0 dB draws the same curve as 0 dB. Stroked after
    // the ghost to lie on top of it.
    const auto current = normalisedCurve (mode, juce::jmax (std::pow (10.0f, db / 20.0f), 1.0f));
    g.setColour (colour);
    g.strokePath (buildCurvePath (plot, current.data(), numPoints, -curveRange, curveRange), juce::PathStrokeType (1.5f));
}

void DriveThumbnail::mouseDown (const juce::MouseEvent& e) { drag.begin (e.getPosition()); }
void DriveThumbnail::mouseDrag (const juce::MouseEvent& e) { drag.drag (e.getPosition()); }
void DriveThumbnail::mouseUp (const juce::MouseEvent&) { drag.end(); }

void DriveThumbnail::mouseDoubleClick (const juce::MouseEvent&)
{
    if (drive == nullptr)
        return;

    namespace ive = tessik::widgets::inline_value_editor;
    ive::Config config;
    config.text = juce::String (drive->convertFrom0to1 (drive->getValue()), 1);
    config.font = type::font (type::style::value);
    config.justification = juce::Justification::centred;
    config.textColour.set (token (Token::controlText));
    config.backgroundColour.set (token (Token::controlFill));
    config.outlineColour.set (token (Token::controlBorderHover));
    config.focusedOutlineColour.set (token (Token::borderFocus));
    config.border = juce::BorderSize<int> (1, 4, 1, 4);

    // The callbacks run inside the field's own handler: they close it through the slot, which
    // defers its deletion, and ignore a late call (focus loss after Return) of a closed field.
    const int ticket = textField.nextTicket();
    // The editor's callbacks can outlive this component, so they hold a pointer that turns null
    // when it is deleted.
    juce::Component::SafePointer<DriveThumbnail> safe (this);
    config.unchangedTextCancels = true;
    // The shown text is copied into the callback here, before config is moved away below; the
    // typed text is read against it.
    config.commit = [safe, ticket, shown = config.text] (const juce::String& text)
    {
        if (safe != nullptr && safe->textField.isCurrent (ticket))
            safe->commitText (tessik::widgets::typedTextInShownUnit (text, shown));
    };
    config.cancel = [safe, ticket]
    {
        if (safe != nullptr && safe->textField.isCurrent (ticket))
        {
            safe->textField.close();
            safe->repaint();
        }
    };
    const auto area = juce::Rectangle<int> (4, 6, juce::jmax (getWidth() - 8, 0), juce::jmax (getHeight() - 12, 0));
    textField.open (ive::begin (*this, area, std::move (config)));
}

// Called from the commit callback, which is made only after mouseDoubleClick has found drive
// non-null, so there is no check here. Text that doesn't parse closes the field and leaves the
// parameter as it was.
void DriveThumbnail::commitText (const juce::String& text)
{
    textField.close();
    const auto& range = drive->getNormalisableRange();
    if (const auto parsed = parseValueText (text, range.start, range.end))
    {
        // The gesture pair lets the host take the typed value as one complete edit. The converted
        // value is clamped because hosts work with 0 to 1.
        drive->beginChangeGesture();
        drive->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, drive->convertTo0to1 ((float) *parsed)));
        drive->endChangeGesture();
    }
    repaint();
}
} // namespace quarlow::ui::widgets
