/*
 * Turns an embedded XML document into plain lists of pages, topics and tutorials, then answers
 * lookups by id over them. The constructor does all the parsing: it fetches the bytes, checks the
 * root element and walks three sections, with small helpers that trim each text as they read it.
 * Entries without an id are dropped, since nothing could look them up. A failure before the
 * sections are read is logged and leaves the lists empty, so callers meet a null lookup result and
 * not an error.
 */
#include "LearningCatalogue.h"

#include "processor/presets/EmbeddedResources.h"
#include "processor/state/GuardedXmlParser.h"

namespace quarlow::learning
{
namespace
{
juce::String attribute (const juce::XmlElement& element, const char* name)
{
    return element.getStringAttribute (name).trim();
}

// A missing child and a blank one both read as an empty string, so the two can't be told apart
// afterwards.
juce::String childText (const juce::XmlElement& element, const char* name)
{
    const auto* child = element.getChildByName (name);
    return child != nullptr ? child->getAllSubText().trim() : juce::String();
}

// The texts of every `itemTag` element of the `listTag` child, empty ones dropped.
juce::StringArray childTexts (const juce::XmlElement& element, const char* listTag, const char* itemTag)
{
    juce::StringArray texts;
    if (const auto* list = element.getChildByName (listTag))
        for (const auto* item : list->getChildWithTagNameIterator (itemTag))
            if (auto text = item->getAllSubText().trim(); text.isNotEmpty())
                texts.add (text);
    return texts;
}

// The elements named `itemTag` inside the section `sectionTag` of the root; none when it is missing.
template <typename Visit>
void forEachInSection (const juce::XmlElement& root, const char* sectionTag, const char* itemTag, Visit&& visit)
{
    if (const auto* section = root.getChildByName (sectionTag))
        for (const auto* item : section->getChildWithTagNameIterator (itemTag))
            visit (*item);
}

Page readPage (const juce::XmlElement& element)
{
    // The values fill the struct by position, so they must follow the order of Page's fields; the
    // related topics start empty and are added below.
    Page page { attribute (element, "id"), attribute (element, "title"), childText (element, "summary"),
                attribute (element, "tutorial"), childTexts (element, "tryThis", "action"), {} };
    if (const auto* related = element.getChildByName ("related"))
        for (const auto* topic : related->getChildWithTagNameIterator ("topic"))
        {
            TopicRef ref { attribute (*topic, "id"), attribute (*topic, "title") };
            // The element's own text serves as the title only when the attribute is absent. An
            // attribute that is present but blank still wins and leaves the title empty.
            if (! topic->hasAttribute ("title"))
                ref.title = topic->getAllSubText().trim();
            if (ref.id.isNotEmpty())
                page.related.push_back (std::move (ref));
        }
    return page;
}
} // namespace

Catalogue::Catalogue() : Catalogue (&resources::getNamedResource) {}

Catalogue::Catalogue (const presets::ResourceLookup& resources)
{
    // Starts at zero so that a lookup which returns without setting a size counts as a missing
    // resource.
    int size = 0;
    const char* data = resources ? resources ("learning_xml", size) : nullptr;
    if (data == nullptr || size <= 0)
    {
        juce::Logger::writeToLog ("learning catalogue: learning_xml not embedded in BinaryData");
        return;
    }
    const auto root = xml::parseXmlBytes (data, size);
    if (root == nullptr)
    {
        juce::Logger::writeToLog ("learning catalogue: failed to parse embedded learning_xml");
        return;
    }
    if (! root->hasTagName ("learning"))
    {
        juce::Logger::writeToLog ("learning catalogue: root element is '" + root->getTagName() + "', expected 'learning'");
        return;
    }

    forEachInSection (*root, "pages", "page", [this] (const juce::XmlElement& element)
                      {
                          if (auto page = readPage (element); page.id.isNotEmpty())
                              pages.push_back (std::move (page));
                      });
    forEachInSection (*root, "topics", "topic", [this] (const juce::XmlElement& element)
                      {
                          Topic topic { attribute (element, "id"), attribute (element, "title"), childText (element, "body") };
                          if (topic.id.isNotEmpty())
                              topics.push_back (std::move (topic));
                      });
    forEachInSection (*root, "tutorials", "tutorial", [this] (const juce::XmlElement& element)
                      {
                          Tutorial tutorial { attribute (element, "id"), attribute (element, "title"),
                                              childText (element, "summary"), childTexts (element, "steps", "step") };
                          if (tutorial.id.isNotEmpty())
                              tutorials.push_back (std::move (tutorial));
                      });
}

// A linear search in document order: with duplicate ids the first one wins, and an unknown id
// gives null. The pointer refers into the vector, so it holds only while the catalogue lives and
// the list is not changed.
const Page* Catalogue::findPage (const juce::String& id) const
{
    for (const auto& page : pages)
        if (page.id == id)
            return &page;
    return nullptr;
}

const Tutorial* Catalogue::findTutorial (const juce::String& id) const
{
    for (const auto& tutorial : tutorials)
        if (tutorial.id == id)
            return &tutorial;
    return nullptr;
}

bool canRunTutorial (const Catalogue& catalogue, const juce::String& id)
{
    if (id != guidedTutorialId)
        return false;
    // Blank steps were dropped while reading, so a tutorial with two step elements, one of them
    // blank, counts one step here and can't run.
    const auto* tutorial = catalogue.findTutorial (id);
    return tutorial != nullptr && tutorial->steps.size() >= 2;
}
} // namespace quarlow::learning
