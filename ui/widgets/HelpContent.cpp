/*
 * Turns a page number into the texts and tutorial link of a help view by looking its ID up in the
 * catalogue. The tutorial stays a plain pointer, so the catalogue must outlive the result.
 */
#include "HelpContent.h"

#include "StatusFooter.h"

namespace quarlow::ui::widgets
{
juce::String HelpContent::pageId (int page)
{
    switch (page)
    {
        case 1: return "macros";
        case 2: return "pattern";
        case 3: return "fx";
        case 4: return "matrix";
        default: return "sound";
    }
}

HelpContent HelpContent::forPage (const learning::Catalogue& catalogue, int page)
{
    HelpContent content;
    content.pageName = StatusFooter::pageName (page);
    const auto* entry = catalogue.findPage (pageId (page));
    if (entry == nullptr)
    {
        // The early return leaves the actions, tutorial and related text empty, so only the page
        // name and this sentence remain.
        content.summary = "Help for this page is not available yet.";
        return content;
    }

    content.summary = entry->summary;
    for (int i = 0; i < juce::jmin (maxActions, entry->tryThis.size()); ++i)
        content.actions.add (entry->tryThis[i]);
    if (entry->tutorial.isNotEmpty())
    {
        content.tutorial = catalogue.findTutorial (entry->tutorial);
        // A tutorial ID the catalogue cannot resolve leaves the pointer null and the guide
        // unoffered.
        content.offersGuide = content.tutorial != nullptr && learning::canRunTutorial (catalogue, entry->tutorial);
    }
    juce::StringArray titles;
    for (const auto& topic : entry->related)
        titles.add (topic.title.isNotEmpty() ? topic.title : topic.id);
    content.relatedText = titles.joinIntoString (" / ");
    return content;
}
} // namespace quarlow::ui::widgets
