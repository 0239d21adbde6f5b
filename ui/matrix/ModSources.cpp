/*
 * Holds the fixed table of modulation sources, finds a row by its id and maps a source index to a
 * theme colour. The table and the colour switch are both keyed by that index, 0 for off and 1 to
 * 16 for the sources, so a source added or moved in one has to be matched in the other.
 */
#include "ModSources.h"

#include "ui/themes/ThemeTokens.h"

namespace quarlow::ui::matrix
{
// Rows stand in index order, so modSources[5] is the row whose index is 5; sourceLabels in
// ControlWiring.cpp subscripts the array by source and relies on this.
const std::array<ModSourceInfo, 17> modSources { {
    { 0, "off", "OFF", "OFF", "OFF", "OFF" },
    { 1, "velocity", "Velocity", "VEL", "VEL", "Velocity" },
    { 2, "key", "Key", "KEY", "KEY", "Key" },
    { 3, "modwheel", "Mod wheel", "MWHL", "MWHL", "Wheel" },
    { 4, "aftertouch", "Aftertouch", "AT", "AT", "After" },
    { 5, "lfo1", "LFO 1", "LFO 1", "LFO1", "LFO 1" },
    { 6, "dcw1Env", "DCW env osc 1", "DCW 1", "DCW1 ENV", "DCW 1" },
    { 7, "dcw2Env", "DCW env osc 2", "DCW 2", "DCW2 ENV", "DCW 2" },
    { 8, "filterEnv", "Filter env", "FENV", "FILTER ENV", "Filter" },
    { 9, "ampEnv", "Amp env", "AENV", "AMP ENV", "Amp" },
    { 10, "noteRandom", "Note random", "NRND", "NOTE RND", "Random" },
    { 11, "smoothRandom", "Smooth random", "SRND", "SMOOTH RND", "Smooth" },
    { 12, "beatPhase", "Beat phase", "BEAT", "BEAT", "Beat" },
    { 13, "macro1", "Macro 1", "M1", "M1", "M1" },
    { 14, "macro2", "Macro 2", "M2", "M2", "M2" },
    { 15, "macro3", "Macro 3", "M3", "M3", "M3" },
    { 16, "macro4", "Macro 4", "M4", "M4", "M4" },
} };

const ModSourceInfo* findModSource (const juce::String& id)
{
    // Compares the text, case included; "off" finds row 0 rather than null.
    for (const auto& row : modSources)
        if (id == row.id)
            return &row;
    return nullptr;
}

juce::Colour sourceColour (int source)
{
    // The macros share the accents that colour them everywhere else, not their own source tokens.
    switch (source)
    {
        case 1: return token (Token::sourceVelocity);
        case 2: return token (Token::sourceKeyTrack);
        case 3:
        case 11: return token (Token::sourceModWheel);
        case 4:
        case 10: return token (Token::sourceAftertouch);
        case 5:
        case 12: return token (Token::sourceLfo);
        case 6: return token (Token::sourceDcwA);
        case 7: return token (Token::sourceDcwB);
        case 8: return token (Token::sourceFilterEnv);
        case 9: return token (Token::sourceAmpEnv);
        case 13: return token (Token::accentEmber);
        case 14: return token (Token::accentModRing);
        case 15: return token (Token::accentDisplay);
        case 16: return token (Token::accentLive);
        // Reached by 0 (off) and by an index beyond 16, so those callers get a colour too.
        default: return token (Token::accentModRing);
    }
}
} // namespace quarlow::ui::matrix
