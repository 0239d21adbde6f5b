/*
 * Checks that data compiled into the binary can be fetched by resource name and read as what it
 * should be, and that icons paint as asked. The XML is looked up and parsed through namedXml; the
 * preview test starts from the catalogue's entries, turns each file name into a resource name and
 * decodes the image found. The icon tests paint into an offscreen image and judge its pixels, so
 * they need no stored reference picture.
 */
#include "processor/presets/EmbeddedResources.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/presets/PresetCatalogue.h"
#include "ui/Icons.h"
#include "ui/UiTestSupport.h"

#include <BinaryData.h>

namespace
{
using quarlow::resources::getNamedResource;
using quarlow::ui::icons::IconId;

// Null means either that the name is unknown or that its bytes are not well-formed XML. The size
// bounds the read, so the data need not end in a zero byte.
std::unique_ptr<juce::XmlElement> namedXml (const char* name)
{
    int size = 0;
    const char* data = getNamedResource (name, size);
    return data != nullptr ? juce::parseXML (juce::String::fromUTF8 (data, size)) : nullptr;
}

TEST (EmbeddedResources, FoundByTheirResourceNameOnly)
{
    struct Case
    {
        const char* name;
        const char* rootTag; // null: nothing found
    };
    const Case cases[] = { { "init_clean_xml", "PARAMS" }, { "manifest_xml", "presetManifest" },
                           { "learning_xml", "learning" }, { "init_clean.xml", nullptr },
                           { "", nullptr },                { "init_clean", nullptr } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Starts at -1 so that the zero expected for an unknown name must have been written by the
        // lookup.
        int size = -1;
        const char* data = getNamedResource (c.name, size);
        if (c.rootTag == nullptr)
        {
            EXPECT_EQ (data, nullptr);
            EXPECT_EQ (size, 0);
            continue;
        }
        ASSERT_NE (data, nullptr);
        EXPECT_GT (size, 0);
        auto root = namedXml (c.name);
        ASSERT_NE (root, nullptr);
        EXPECT_EQ (root->getTagName(), c.rootTag);
    }
}

TEST (EmbeddedResources, LearningCatalogueHoldsFivePagesSixTopicsTwoTutorials)
{
    auto root = namedXml ("learning_xml");
    ASSERT_NE (root, nullptr);

    // The two lists are filled in the same pass, so equal positions belong to one page: the first
    // and the last, sound and matrix, name the same tutorial.
    juce::StringArray pageIds, tutorialOfPage;
    for (auto* page : root->getChildByName ("pages")->getChildWithTagNameIterator ("page"))
    {
        pageIds.add (page->getStringAttribute ("id"));
        tutorialOfPage.add (page->getStringAttribute ("tutorial"));
    }
    EXPECT_EQ (pageIds, juce::StringArray ({ "sound", "macros", "pattern", "fx", "matrix" }));
    EXPECT_EQ (tutorialOfPage, juce::StringArray ({ "modulate-filter-cutoff", "", "", "", "modulate-filter-cutoff" }));
    EXPECT_EQ (root->getChildByName ("topics")->getNumChildElements(), 6);

    std::vector<std::pair<juce::String, int>> tutorials;
    for (auto* tutorial : root->getChildByName ("tutorials")->getChildWithTagNameIterator ("tutorial"))
        tutorials.emplace_back (tutorial->getStringAttribute ("id"), tutorial->getChildByName ("steps")->getNumChildElements());
    EXPECT_EQ (tutorials, (std::vector<std::pair<juce::String, int>> { { "make-this-preset-yours", 5 }, { "modulate-filter-cutoff", 2 } }));
}

TEST (EmbeddedResources, EveryPreviewSourceOfTheManifestIsAnImageThatDecodes)
{
    int previews = 0;
    // Counted in the binary's own name list, apart from the catalogue: an image built in but named
    // by no preset changes this total and not the one below.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
        previews += juce::String (BinaryData::namedResourceList[i]).endsWith ("_preview_png") ? 1 : 0;
    EXPECT_EQ (previews, 64);

    const quarlow::presets::Catalogue catalogue;
    int sources = 0;
    for (const auto* entry : catalogue.getAllPresets())
    {
        if (entry->preview.isEmpty())
            continue;
        ++sources;
        SCOPED_TRACE (entry->preview.toStdString());
        const auto name = quarlow::presets::previewResourceName (entry->preview);
        int size = 0;
        const char* data = getNamedResource (name.toRawUTF8(), size);
        ASSERT_NE (data, nullptr);
        const auto image = juce::ImageFileFormat::loadFrom (data, static_cast<size_t> (size));
        ASSERT_TRUE (image.isValid());
        EXPECT_GT (image.getWidth(), 0);
    }
    EXPECT_EQ (sources, 64);

    // A name with another extension or with a path in it must give no resource name at all, rather
    // than a mangled one that might match something by accident.
    for (const char* notAPreview : { "", "init_clean.xml", "acid_squelch_preview.jpg", "../x_preview.png" })
        EXPECT_TRUE (quarlow::presets::previewResourceName (notAPreview).isEmpty()) << notAPreview;
}

int inkedPixels (const juce::Image& image)
{
    int count = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;
    return count;
}

TEST (Icons, EveryIconOfTheSetDrawsAndNoOtherId)
{
    // Runs one past each end: -1 and count are no icons and must leave the image blank, while an
    // id from 0 to count - 1 must ink more than 20 of the 2304 pixels.
    for (int id = -1; id <= static_cast<int> (IconId::count); ++id)
    {
        SCOPED_TRACE (id);
        const auto image = quarlow::test::paintImage (48, 48, [id] (juce::Graphics& g)
            { quarlow::ui::icons::draw (g, static_cast<IconId> (id), { 0, 0, 48, 48 }, juce::Colours::white, 4.0f); });
        const bool inSet = id >= 0 && id < static_cast<int> (IconId::count);
        if (inSet)
            EXPECT_GT (inkedPixels (image), 20);
        else
            EXPECT_EQ (inkedPixels (image), 0);
    }
}

TEST (Icons, ProductIconTakesTheColourAskedForInEveryInkedPixel)
{
    const auto image = quarlow::test::paintImage (128, 128, [] (juce::Graphics& g)
        { quarlow::ui::icons::draw (g, IconId::productIcon, { 0, 0, 128, 128 }, juce::Colours::red); });
    int inked = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Fully transparent pixels are background and have no colour to judge. The others are
            // counted because an icon that drew nothing would otherwise pass.
            if (pixel.getAlpha() == 0)
                continue;
            ++inked;
            ASSERT_EQ (pixel.getGreen(), 0) << x << "," << y;
            ASSERT_EQ (pixel.getBlue(), 0) << x << "," << y;
        }
    EXPECT_GT (inked, 500);
}

TEST (Icons, PainterKeepsItsInset)
{
    auto paintWith = [] (const tessik::svg_icon::IconPainter& painter)
    { return quarlow::test::paintImage (48, 48, [&] (juce::Graphics& g) { painter (g, { 0, 0, 48, 48 }, juce::Colours::white); }); };

    const auto inset10 = paintWith (quarlow::ui::icons::painter (IconId::x, 10));
    const auto drawn = quarlow::test::paintImage (48, 48, [] (juce::Graphics& g)
        { quarlow::ui::icons::draw (g, IconId::x, { 0, 0, 48, 48 }, juce::Colours::white, 10.0f); });
    EXPECT_TRUE (quarlow::test::imagesEqual (inset10, drawn));
    EXPECT_LT (inkedPixels (inset10), inkedPixels (paintWith (quarlow::ui::icons::painter (IconId::x, 0))));
    // Nothing inside the inset band.
    for (int i = 0; i < 48; ++i)
        for (auto [x, y] : { std::pair { i, 4 }, { 4, i }, { i, 43 }, { 43, i } })
            EXPECT_EQ (inset10.getPixelAt (x, y).getAlpha(), 0) << x << "," << y;
}
} // namespace
