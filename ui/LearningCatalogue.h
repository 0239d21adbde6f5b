#pragma once

#include "processor/presets/ResourceLookup.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace quarlow::learning
{
struct TopicRef
{
    juce::String id, title;
};

// Help for one workspace page.
struct Page
{
    juce::String id, title, summary;
    juce::String tutorial; // a tutorial id, may be empty
    juce::StringArray tryThis;
    std::vector<TopicRef> related;
};

struct Topic
{
    juce::String id, title, body;
};

struct Tutorial
{
    juce::String id, title, summary;
    juce::StringArray steps;
};

// The one tutorial the editor's coach can walk through.
inline const juce::String guidedTutorialId { "modulate-filter-cutoff" };

// The embedded help document: page help, background topics and tutorials, in document order.
// Built once, never changed; problems are logged and leave the lists empty.
class Catalogue
{
public:
    // Reads the embedded "learning_xml".
    Catalogue();
    // The same over another set of resources.
    explicit Catalogue (const presets::ResourceLookup& resources);

    const Page* findPage (const juce::String& id) const;
    const Tutorial* findTutorial (const juce::String& id) const;

    std::vector<Page> pages;
    std::vector<Topic> topics;
    std::vector<Tutorial> tutorials;
};

// True only for the tutorial the coach runs, and only when the catalogue gives it the two steps
// the coach shows: anything else would start an empty bubble or a button that does nothing.
bool canRunTutorial (const Catalogue& catalogue, const juce::String& id);
} // namespace quarlow::learning
