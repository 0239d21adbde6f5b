#pragma once

#include "ChoiceLists.h"

#include <cstdint>

// What one row of the parameter table says about a parameter: plain data, no framework, so that
// the engine, the processor, the editor and the tools can all read the same facts.
namespace quarlow::params
{
enum class Kind : std::uint8_t
{
    real,
    choice,
    toggle
};

// How a float's range runs between its ends.
enum class Shape : std::uint8_t
{
    linear,  // continuous, skew 1
    stepped, // whole steps, skew 1
    centred, // continuous, skewed so that the geometric mean of the ends sits at the middle
    skewed   // continuous, with the row's own skew
};

// How a float's value reads as text (hosts' displays and typed entry).
enum class Text : std::uint8_t
{
    none,         // choices and switches: their own texts
    frequency,    // "632.456 Hz", "1.50 kHz"
    milliseconds, // "5.0 ms", "250 ms"; typed "s" means thousands of the unit
    time,         // seconds shown as "300 ms" or "1.50 s"
    decibels,     // "-6.00 dB", "-60.0 dB"
    semitones,    // "12.0 st", "-7.50 st"
    degrees,      // "90 deg"
    plain,        // whole numbers, no unit
    cents,        // "-3.0 ct"
    percent,      // "50%", "5.0%"
    twoDecimals   // "1.00"
};

// The unit label a float reports to hosts.
enum class Label : std::uint8_t
{
    none,
    hertz,
    decibels,
    milliseconds,
    degrees,
    semitones,
    cents,
    percent
};

constexpr const char* labelText (Label label) noexcept
{
    switch (label)
    {
        case Label::hertz: return "Hz";
        case Label::decibels: return "dB";
        case Label::milliseconds: return "ms";
        case Label::degrees: return "deg";
        case Label::semitones: return "st";
        case Label::cents: return "ct";
        case Label::percent: return "%";
        case Label::none: break;
    }
    return "";
}

// One parameter. Values are in the parameter's own units; a choice's default is its index and a
// switch's default 0 or 1.
struct Parameter
{
    std::uint16_t index = 0; // position in the order hosts see (and the processor's parameter index)
    const char* id = "";
    const char* name = ""; // display name, UTF-8
    Kind kind = Kind::real;
    Shape shape = Shape::linear;
    float start = 0.0f;
    float end = 1.0f;
    float skew = 1.0f; // of a skewed shape; the centred shape computes its own
    float defaultValue = 0.0f;
    List choices = List::none;
    Text text = Text::none;
    Label label = Label::none;
    std::uint8_t versionHint = 1;
    bool meta = false;            // a macro: moves other parameters
    bool outputGainCategory = false;
    std::int8_t voiceSlot = -1;   // where the voice binds it, -1 when it does not
    std::uint8_t destination = 0; // the modulation destination that moves it, 0 when none

    constexpr float interval() const noexcept { return shape == Shape::stepped ? 1.0f : 0.0f; }
    constexpr bool isModulated() const noexcept { return destination != 0; }
    constexpr bool isBoundByVoice() const noexcept { return voiceSlot >= 0; }
};

// Row builders: the kind, range and default first, then what the row adds, as in
// linear (0, 1, 0).shows (percent).voice (35).modulates (dsp::destOsc1Dcw).
namespace spec
{
// A text rule with the label that goes with it.
struct Display
{
    Text text;
    Label label;
};

constexpr Display display (Text text, Label label) noexcept { return { text, label }; }

inline constexpr Display hertz { Text::frequency, Label::hertz };
inline constexpr Display milliseconds { Text::milliseconds, Label::milliseconds };
inline constexpr Display seconds { Text::time, Label::none };
inline constexpr Display decibels { Text::decibels, Label::decibels };
inline constexpr Display semitones { Text::semitones, Label::semitones };
inline constexpr Display wholeSemitones { Text::plain, Label::semitones };
inline constexpr Display degrees { Text::degrees, Label::degrees };
inline constexpr Display cents { Text::cents, Label::cents };
inline constexpr Display percent { Text::percent, Label::percent };
inline constexpr Display count { Text::plain, Label::none };
inline constexpr Display number { Text::twoDecimals, Label::none };

struct Spec
{
    Parameter row;

    constexpr Spec shows (Display display) const noexcept
    {
        auto s = *this;
        s.row.text = display.text;
        s.row.label = display.label;
        return s;
    }

    constexpr Spec voice (int slot) const noexcept
    {
        auto s = *this;
        s.row.voiceSlot = static_cast<std::int8_t> (slot);
        return s;
    }

    constexpr Spec modulates (int destination) const noexcept
    {
        auto s = *this;
        s.row.destination = static_cast<std::uint8_t> (destination);
        return s;
    }

    constexpr Spec hostOutputGain() const noexcept
    {
        auto s = *this;
        s.row.outputGainCategory = true;
        return s;
    }

    constexpr Spec macro (int versionHint) const noexcept
    {
        auto s = *this;
        s.row.meta = true;
        s.row.versionHint = static_cast<std::uint8_t> (versionHint);
        return s;
    }
};

constexpr Spec choice (List list, int defaultIndex) noexcept
{
    Parameter p;
    p.kind = Kind::choice;
    p.shape = Shape::stepped;
    p.choices = list;
    p.end = static_cast<float> (choiceTexts (list).size - 1);
    p.defaultValue = static_cast<float> (defaultIndex);
    return { p };
}

constexpr Spec toggle (bool defaultOn) noexcept
{
    Parameter p;
    p.kind = Kind::toggle;
    p.shape = Shape::stepped;
    p.defaultValue = defaultOn ? 1.0f : 0.0f;
    return { p };
}

constexpr Spec real (Shape shape, float start, float end, float defaultValue) noexcept
{
    Parameter p;
    p.shape = shape;
    p.start = start;
    p.end = end;
    p.defaultValue = defaultValue;
    return { p };
}

constexpr Spec linear (float start, float end, float defaultValue) noexcept { return real (Shape::linear, start, end, defaultValue); }
constexpr Spec stepped (float start, float end, float defaultValue) noexcept { return real (Shape::stepped, start, end, defaultValue); }
constexpr Spec centred (float start, float end, float defaultValue) noexcept { return real (Shape::centred, start, end, defaultValue); }

constexpr Spec skewed (float start, float end, float skew, float defaultValue) noexcept
{
    auto s = real (Shape::skewed, start, end, defaultValue);
    s.row.skew = skew;
    return s;
}

// An envelope stage's time in seconds.
constexpr Spec envelopeTime (float defaultValue) noexcept { return centred (0.001f, 8.0f, defaultValue).shows (seconds); }
} // namespace spec
} // namespace quarlow::params
