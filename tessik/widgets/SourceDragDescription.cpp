/*
 * Turns a source's key into a drag payload and a payload back into a 1-based source number, which
 * is the key's position in one fixed table.
 */
#include "SourceDragDescription.h"

namespace tessik::widgets::source_drag
{
const char* const sourceKeys[16] = { "velocity",  "key",        "modwheel",     "aftertouch", "lfo1",      "dcw1Env",
                                     "dcw2Env",   "filterEnv",  "ampEnv",       "noteRandom", "smoothRandom",
                                     "beatPhase", "macro1",     "macro2",       "macro3",     "macro4" };

juce::var descriptionFor (const juce::String& sourceKey)
{
    return juce::var (sourceKey);
}

int sourceFromDescription (const juce::var& description, int keyCount)
{
    if (description.isInt())
        return (int) description;

    if (! description.isString())
        return 0;

    const auto text = description.toString();
    const int count = juce::jlimit (0, 16, keyCount);
    // "lfo1" sits at index 4 and gives 5; with a keyCount of 4 it is not reached and gives 0.
    for (int i = 0; i < count; ++i)
        if (text == sourceKeys[i])
            return i + 1;
    return 0;
}
} // namespace tessik::widgets::source_drag
