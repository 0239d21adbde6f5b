#include "NoteNameText.h"

#include "processor/parameters/ParameterText.h"

namespace quarlow::ui::widgets
{
juce::String noteNameText (double note)
{
    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    const int n = juce::jlimit (0, 127, (int) std::lround (std::isfinite (note) ? note : 0.0));
    return juce::String (names[n % 12]) + juce::String (n / 12 - 1);
}

namespace
{
int pitchClassOf (juce::juce_wchar letter)
{
    switch (letter)
    {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default: return -1;
    }
}

// The shared number parser reads any text holding a "0" as zero, so it only gets text that
// begins as a number would; "C0" must stay a note name.
bool looksNumeric (const juce::String& trimmed)
{
    const auto first = trimmed[0];
    return juce::CharacterFunctions::isDigit (first) || first == '-' || first == '+' || first == '.';
}
} // namespace

std::optional<int> parseNoteNameText (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (looksNumeric (trimmed))
        if (const auto value = quarlow::parseValueText (trimmed, 0.0, 127.0))
            return (int) std::lround (*value);

    auto name = trimmed.toUpperCase()
                    .replace (juce::CharPointer_UTF8 ("\xe2\x99\xaf"), "#")  // sharp sign
                    .replace (juce::CharPointer_UTF8 ("\xe2\x99\xad"), "B")  // flat sign
                    .removeCharacters (" \t\r\n");
    if (name.length() < 2)
        return std::nullopt;

    int pitchClass = pitchClassOf (name[0]);
    if (pitchClass < 0)
        return std::nullopt;

    int octaveStart = 1;
    if (name.length() >= 3 && (name[1] == '#' || name[1] == 'B'))
    {
        pitchClass += name[1] == '#' ? 1 : -1;
        octaveStart = 2;
    }

    const auto octaveText = name.substring (octaveStart);
    if (octaveText.isEmpty() || octaveText == "+" || octaveText == "-")
        return std::nullopt;
    const int octave = octaveText.getIntValue();
    if (octave == 0 && ! octaveText.containsChar ('0'))
        return std::nullopt;

    // The accidental is applied to the note, not folded back into the written octave.
    return juce::jlimit (0, 127, pitchClass + 12 * (octave + 1));
}
} // namespace quarlow::ui::widgets
