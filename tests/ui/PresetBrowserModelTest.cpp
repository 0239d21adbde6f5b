// The preset browser's model without a window: rail, user files, search, tags, detail, favourites.
#include "MatrixTestSupport.h"
#include "PresetBrowserTestSupport.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "processor/QuarlowAudioProcessor.h"
#include "ui/matrix/ModSources.h"
#include "processor/presets/PresetCatalogue.h"
#include "ui/views/PresetBrowserModel.h"
#include "ui/views/PresetDetail.h"
#include "ui/views/PresetFolderListing.h"
#include "ui/views/PresetXmlSource.h"
#include "ui/views/UserPresetFiles.h"

#include <fnmatch.h>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace quarlow::ui::views;
using quarlow::test::param;
using quarlow::test::TemporaryFolder;

namespace
{
// Built on the first call and kept until the program ends, so it outlives the models and the
// result pointers that the tests take from it. The tests share this one instance, which is why it
// is handed out as const.
const quarlow::presets::Catalogue& factoryCatalogue()
{
    static const quarlow::presets::Catalogue catalogue;
    return catalogue;
}

// Points into the model's own rail, so the tests look the category up again after a change that
// updates the counts instead of keeping the pointer. An id that is not on the rail gives null,
// hence the ASSERT_NE before the first use.
const BrowseCategory* findCategory (const PresetBrowserModel& model, const juce::String& id)
{
    for (const auto& item : model.categories())
        if (item.id == id)
            return &item;
    return nullptr;
}

// Gives the position that selectCategory() takes. An unknown id gives -1, which callers here pass
// on unchecked, so use it with ids known to be on the rail.
int categoryIndex (const PresetBrowserModel& model, const juce::String& id)
{
    for (size_t i = 0; i < model.categories().size(); ++i)
        if (model.categories()[i].id == id)
            return static_cast<int> (i);
    return -1;
}

// Keeps the order of the results, so a test can check the order by joining the names as well as
// ask whether one is present.
juce::StringArray resultNames (const PresetBrowserModel& model)
{
    juce::StringArray names;
    for (const auto* entry : model.results())
        names.add (entry->displayName);
    return names;
}

// One string lets a single comparison check the number, the order and the spelling of the texts;
// on failure both lists are printed whole. No texts give an empty string.
juce::String joined (const std::vector<juce::String>& texts)
{
    juce::StringArray array;
    for (const auto& t : texts)
        array.add (t);
    return array.joinIntoString ("|");
}

// The separator between label and count in the results header, a middle dot with a space on each
// side. It is made from its code point, which keeps this source file free of non-ASCII characters.
const juce::String dot = juce::String (" ") + juce::String::charToString (0x00b7) + " ";
} // namespace

TEST (PresetBrowserModel, RailCountsFollowTheCatalogueAndTheUserFolder)
{
    TemporaryFolder home;
    // The "User" directory is not made until further down, so the first refresh runs against a
    // folder that is absent and has to count it as zero presets.
    const auto folder = home.child ("User");
    PresetBrowserModel model (factoryCatalogue(), nullptr, folder);
    model.refreshPresets();

    // ALL, FAVOURITES and USER come first and are checked by position, which leaves twelve more
    // categories. A category added to the catalogue changes this number; the ASSERT stops the test
    // before the indexing below could run past the end.
    ASSERT_EQ (model.categories().size(), 15u);
    EXPECT_EQ (model.categories()[0].label, "ALL");
    EXPECT_EQ (model.categories()[0].count, 128);
    EXPECT_EQ (model.categories()[1].label, "FAVOURITES");
    EXPECT_EQ (model.categories()[1].count, 0);
    EXPECT_EQ (model.categories()[2].label, "USER");
    EXPECT_EQ (model.categories()[2].count, 0);
    ASSERT_NE (findCategory (model, "leads"), nullptr);
    EXPECT_EQ (findCategory (model, "leads")->count, 16);
    EXPECT_EQ (model.resultsHeaderText(), "ALL" + dot + "128");

    folder.createDirectory();
    TemporaryFolder::writePresetIn (folder, "a.xml");
    TemporaryFolder::writePresetIn (folder, "b.xml");
    TemporaryFolder::writePresetIn (folder, "c.xml");
    model.refreshPresets();
    // ALL includes the user's files: 128 factory presets and the 3 just written make 131.
    EXPECT_EQ (model.categories()[0].count, 131);
    EXPECT_EQ (model.categories()[2].count, 3);

    // Emptied under USER: the category stays selected, with nothing in it.
    model.selectCategory (categoryIndex (model, userCategoryId));
    EXPECT_EQ (model.results().size(), 3u);
    // Deleting and remaking the folder leaves it present but empty, a different case from the
    // absent folder at the start of the test.
    folder.deleteRecursively();
    folder.createDirectory();
    model.refreshPresets();
    // Compares the id and not the index, so what must survive the refresh is the category itself.
    // With no results the selection is -1 and candidate() is null, and callers have to expect
    // both.
    EXPECT_EQ (model.categories()[static_cast<size_t> (model.getSelectedCategory())].id, userCategoryId);
    EXPECT_EQ (model.categories()[2].count, 0);
    EXPECT_TRUE (model.results().empty());
    EXPECT_EQ (model.getSelectedResult(), -1);
    EXPECT_EQ (model.candidate(), nullptr);
}

TEST (PresetBrowserModel, ConstructionReadsNoUserFileAndRescansReadOnlyChangedFiles)
{
    // Four files exist before the model does, yet the constructor may neither read nor count them;
    // the first refreshPresets() does that. Building a model therefore costs no file access to
    // user presets, and a caller that skips the refresh sees none of them.
    TemporaryFolder folder;
    for (int i = 0; i < 4; ++i)
        folder.writePreset ("p" + juce::String (i) + ".xml");

    PresetBrowserModel model (factoryCatalogue(), nullptr, folder.get());
    EXPECT_EQ (model.userLibrary().filesReadByLastScan(), 0);
    EXPECT_EQ (model.categories()[2].count, 0);

    model.refreshPresets();
    EXPECT_EQ (model.userLibrary().filesReadByLastScan(), 4);
    // Nothing changed on disk, so the second scan has to answer from what the first one kept: 0
    // files read, not 4.
    model.refreshPresets();
    EXPECT_EQ (model.userLibrary().filesReadByLastScan(), 0);

    // The added name alters the length of the file as well as its contents, so the change can be
    // seen even if both writes fall within one tick of the file clock. Only this one of the four
    // is read again.
    folder.writePreset ("p1.xml", "displayName=\"renamed and longer\"");
    model.refreshPresets();
    EXPECT_EQ (model.userLibrary().filesReadByLastScan(), 1);
    EXPECT_TRUE (resultNames (model).contains ("renamed and longer"));
}

TEST (PresetBrowserModel, UserFilesGiveNamesTagsAndNaturalOrderAndUnusableOnesAreListedUnavailable)
{
    TemporaryFolder folder;
    // Semicolons and commas both separate tags, and the empty piece between two commas is dropped:
    // "Sub Bass; dark,,wide" becomes the three chips SUB BASS, DARK and WIDE.
    folder.writePreset ("semi.xml", "displayName=\"Bass 10\" tags=\"Sub Bass; dark,,wide\"");
    // The element form of tags: a tag's text may be in its name attribute or between its marks,
    // and the spaces around " Pluck " are trimmed.
    folder.writePreset ("two.xml", "displayName=\"Bass 2\"", "<tags><tag name=\" Pluck \"/><tag>Acid</tag></tags>");
    folder.writePreset ("Stem Only.xml");
    folder.writePreset ("Low.XML", "displayName=\"Low\"");
    folder.writePreset ("Blank.xml", "displayName=\"  \""); // no name: listed under its stem
    // The content has the right root element, so the extension alone is what keeps this file off
    // the list.
    folder.child ("notes.txt").replaceWithText ("<PARAMS/>");

    folder.child ("garbage.xml").replaceWithText ("this is no xml at all");
    // The text breaks off inside an attribute. The name "cut" stands before the break but is not
    // used: the list below shows the stem "truncated".
    folder.child ("truncated.xml").replaceWithText ("<PARAMS displayName=\"cut\"><PARAM id=\"drive\" val");
    {
        // Well-formed, but at least 1,500,000 bytes long. It is expected among the unreadable
        // files, so the size alone has to rule it out before its unknown parameter id could make
        // it a foreign one.
        juce::MemoryOutputStream big;
        big << "<PARAMS>";
        while (big.getDataSize() < 1500000)
            big << "<PARAM id=\"filler\" value=\"0.123456789\"/>\n";
        big << "</PARAMS>";
        folder.child ("huge.xml").replaceWithData (big.getData(), big.getDataSize());
    }
    {
        // Well-formed and only about 70 KB, so a size limit like the one for the huge file does
        // not catch it. The 10,000 nested elements would cost a recursive parser a stack frame or
        // more per level.
        juce::MemoryOutputStream deep;
        deep << "<PARAMS>";
        for (int i = 0; i < 10000; ++i)
            deep << "<a>";
        for (int i = 0; i < 10000; ++i)
            deep << "</a>";
        deep << "</PARAMS>";
        folder.child ("deep.xml").replaceWithData (deep.getData(), deep.getDataSize());
    }
    folder.child ("theme.xml").replaceWithText ("<theme name=\"dark\"/>");
    // Another plug-in's preset under the same root name: none of the ids it names is this synth's.
    folder.writePreset ("other synth.xml", "displayName=\"Wobble\"",
                        "<PARAM id=\"osc_wave\" value=\"2\"/><PARAM id=\"lpf_freq\" value=\"800\"/><PARAM id=\"cutoff\" value=\"0.5\"/>");
    // A read of /dev/zero never reaches an end, so a scan that reads until end of file would hang
    // here. The link must exist for the expected list to be right, hence the ASSERT on the result
    // of symlink().
    ASSERT_EQ (::symlink ("/dev/zero", folder.child ("zero.xml").getFullPathName().toRawUTF8()), 0);

    PresetBrowserModel model (factoryCatalogue(), nullptr, folder.get());
    model.refreshPresets();

    // Files without a usable sound are listed under their stem, unavailable; "notes.txt" is no
    // preset file at all.
    const auto& users = model.userPresets();
    juce::StringArray names, unavailable;
    for (const auto& entry : users)
    {
        names.add (entry.displayName);
        if (! entry.available)
            unavailable.add (entry.displayName);
    }
    // Runs of digits compare as numbers, which puts "Bass 2" before "Bass 10", and case is
    // ignored, which puts "deep" before "Low". The foreign preset appears under its stem "other
    // synth", not under the name "Wobble" that it carries.
    EXPECT_EQ (names.joinIntoString ("|"), "Bass 2|Bass 10|Blank|deep|garbage|huge|Low|other synth|Stem Only|theme|truncated|zero");
    EXPECT_EQ (unavailable.joinIntoString ("|"), "deep|garbage|huge|other synth|theme|truncated|zero");
    EXPECT_EQ (model.unavailableUserFileCount(), 7);
    // Listed by the rule a load goes by, and each unavailable one says why.
    QuarlowAudioProcessor processor;
    for (const auto& entry : users)
    {
        const auto document = readUserPresetFileXml (juce::File (entry.xml));
        // The null test comes first, so a document that could not be read is not dereferenced. The
        // outcome of the load must equal the available flag; if the listing and the loader drift
        // apart, the browser offers sounds that fail to load or hides ones that would.
        EXPECT_EQ (document != nullptr && processor.applyPresetXml (*document, false), entry.available) << entry.displayName;
        if (entry.available)
            continue;
        // These two parse as XML but hold nothing of this synth, so they get the foreign reason.
        // The other five unavailable files fail earlier, at reading, and get the unreadable one.
        const bool foreign = entry.displayName == "other synth" || entry.displayName == "theme";
        EXPECT_EQ (entry.description, foreign ? foreignPresetFileReason : unreadablePresetFileReason) << entry.displayName;
    }

    // Takes the route the detail pane takes, from an entry to its chips. The text "missing" tells
    // a name that is not listed apart from an entry that has no chips.
    const auto chipsOf = [&] (const juce::String& name) {
        for (const auto& entry : users)
            if (entry.displayName == name)
                return joined (parsePresetDetail (&entry).chips);
        return juce::String ("missing");
    };
    EXPECT_EQ (chipsOf ("Bass 10"), "SUB BASS|DARK|WIDE");
    EXPECT_EQ (chipsOf ("Bass 2"), "PLUCK|ACID");
    for (const auto& name : unavailable)
        EXPECT_EQ (chipsOf (name), "UNAVAILABLE") << name;
    // The names were collected in step with the users, so a position in one list is the same entry
    // in the other.
    const auto& stemOnly = users[static_cast<size_t> (names.indexOf ("Stem Only"))];
    EXPECT_EQ (stemOnly.xml, folder.child ("Stem Only.xml").getFullPathName());
    EXPECT_TRUE (stemOnly.available);
}

TEST (PresetBrowserModel, SearchReadsTextsKeysFlowAndRoutes)
{
    TemporaryFolder folder;
    // Source 5 is LFO1 and destination 1 is CUTOFF in the label tables, so this file can be found
    // by words that appear nowhere in its text.
    folder.writePreset ("wobble.xml", "displayName=\"Wobbler\"", param ("mod1Source", 5) + param ("mod1Target1Dest", 1) + param ("mod1Target1Depth", 0.4));
    folder.writePreset ("noisy.xml", "displayName=\"Hiss\"", param ("noiseLevel", -12));
    PresetBrowserModel model (factoryCatalogue(), nullptr, folder.get());
    model.refreshPresets();

    // A search of blanks counts as no search: all 130 presets stay, 128 from the factory and 2
    // from the folder, and the header shows the plain count without "MATCHES OF".
    model.setSearchText ("   ");
    EXPECT_EQ (model.results().size(), 130u);
    EXPECT_EQ (model.resultsHeaderText(), "ALL" + dot + "130");

    // Each query reaches its preset through a different part of the search record, and the two
    // LFO1 spellings show that case does not matter. The total after "MATCHES OF" stays at 130,
    // since it counts the category and not the hits.
    struct Case { const char* query; const char* mustFind; };
    for (const auto& c : { Case { "lfo1 cutoff", "Wobbler" },       // route labels
                           Case { "LFO1", "Wobbler" },
                           Case { "noise", "Hiss" },                // a flow block
                           Case { "first taste of beating", "init clean" }, // a try-this action
                           Case { "wobble.xml", "Wobbler" } })      // the user file's path
    {
        model.setSearchText (c.query);
        EXPECT_TRUE (resultNames (model).contains (c.mustFind)) << c.query;
        EXPECT_TRUE (model.resultsHeaderText().contains (" MATCHES OF 130")) << c.query;
    }
    // The folder's name is part of the full path of both user files and of no factory key, so
    // exactly those two match.
    model.setSearchText (folder.get().getFileName());
    EXPECT_EQ (model.results().size(), 2u);

    // Search and category narrow the list together: the header counts the hits among the 16 leads,
    // not among all 130 presets. The number of hits is read from the model, as only its agreement
    // with the header matters here.
    model.setSearchText ("lead");
    model.selectCategory (categoryIndex (model, "leads"));
    const auto n = model.results().size();
    EXPECT_GT (n, 0u);
    EXPECT_EQ (model.resultsHeaderText(), "LEADS" + dot + juce::String (n) + " MATCHES OF 16");

    model.setSearchText ("no preset says this");
    EXPECT_TRUE (model.results().empty());
    EXPECT_EQ (model.candidate(), nullptr);
}

TEST (PresetBrowserModel, SignatureValuesAreSearchable)
{
    quarlow::presets::PresetEntry entry;
    entry.xml = "nothing_embedded.xml";
    entry.displayName = "x";
    entry.signature.push_back ({ "Character", "Glassy" });
    // Built without a document, so the record has only the entry to draw on. Label and value are
    // joined by one space and lowered in case, which lets a query span both, and the absent
    // document shows up as the chip "unavailable".
    const auto record = makeSearchRecord (entry, nullptr);
    EXPECT_TRUE (record.haystack.contains ("character glassy"));
    EXPECT_TRUE (record.hasChip ("unavailable"));
}

TEST (PresetBrowserModel, TagChipFiltersAndTypingDropsTheFilter)
{
    TemporaryFolder folder;
    folder.writePreset ("a.xml", "displayName=\"Deep One\" tags=\"Sub Bass, dark\"");
    folder.writePreset ("b.xml", "displayName=\"Mentions sub bass\"", "<description>not a sub bass tag</description>");
    PresetBrowserModel model (factoryCatalogue(), nullptr, folder.get());
    model.refreshPresets();

    // A tag filter compares whole chips. The second preset has the words in its name and its
    // description but not as a tag, so it stays out. The filter is kept in capitals as chips are,
    // while the search text shows it in lower case.
    model.applyTagFilter ("Sub Bass");
    EXPECT_EQ (model.getTagFilter(), "SUB BASS");
    EXPECT_EQ (model.getSearchText(), "sub bass");
    EXPECT_EQ (resultNames (model).joinIntoString ("|"), "Deep One");
    EXPECT_TRUE (model.resultsHeaderText().endsWith (" 1 MATCHES OF 130"));

    // The very same words, now typed, are an ordinary text search. setSearchText() has to clear
    // the filter even when the text does not change, or the second preset would stay hidden.
    model.setSearchText ("sub bass");
    EXPECT_TRUE (model.getTagFilter().isEmpty());
    EXPECT_TRUE (resultNames (model).contains ("Mentions sub bass"));
}

TEST (PresetBrowserModel, FavouritesCountAndLeaveTheFavouritesList)
{
    TemporaryFolder folder;
    quarlow::test::MemoryFavourites store;
    PresetBrowserModel model (factoryCatalogue(), &store, folder.get());
    model.refreshPresets();

    model.selectResult (2);
    // The key is copied because candidate() follows the selection and names another preset after
    // the next selectResult().
    const auto key = model.candidate()->xml;
    // The return value is the new state: true once marked, false once unmarked. The store keeps it
    // under "fav_" followed by the preset's xml key.
    EXPECT_TRUE (model.toggleFavourite());
    EXPECT_TRUE (store.values.at ("fav_" + key));
    EXPECT_EQ (findCategory (model, favouritesCategoryId)->count, 1);
    model.selectResult (5);
    EXPECT_TRUE (model.toggleFavourite());
    EXPECT_EQ (findCategory (model, favouritesCategoryId)->count, 2);

    model.selectCategory (categoryIndex (model, favouritesCategoryId));
    ASSERT_EQ (model.results().size(), 2u);
    // Choosing a category selects its first result. The presets marked at positions 2 and 5 keep
    // their order, so the first one marked is the candidate.
    EXPECT_EQ (model.candidate()->xml, key);
    EXPECT_FALSE (model.toggleFavourite());
    EXPECT_FALSE (store.values.at ("fav_" + key)); // stored as false, not removed
    // Unmarking takes the preset out of the list being shown. The selection stays at position 0,
    // where the other favourite has moved up, so the same toggle pressed again would act on a
    // different preset.
    EXPECT_EQ (model.results().size(), 1u);
    EXPECT_EQ (model.getSelectedResult(), 0);
    EXPECT_NE (model.candidate()->xml, key);

    PresetBrowserModel withoutStore (factoryCatalogue(), nullptr, folder.get());
    withoutStore.refreshPresets();
    // With no store the toggle still answers true, but nothing is remembered and the count stays
    // at 0. The null pointer has to be accepted, as many tests here build their model that way.
    EXPECT_TRUE (withoutStore.toggleFavourite());
    EXPECT_EQ (findCategory (withoutStore, favouritesCategoryId)->count, 0);
}

TEST (PresetBrowserModel, LoadedKeyAndCategoryLabels)
{
    // The prefix decides: "factory:" and "user:" are cut off and the rest is the key an entry has
    // in its xml field. Any other source, the empty one included, gives an empty key.
    EXPECT_EQ (loadedPresetKeyFromSource ("factory:init_clean.xml"), "init_clean.xml");
    EXPECT_EQ (loadedPresetKeyFromSource ("user:/home/u/p.xml"), "/home/u/p.xml");
    EXPECT_EQ (loadedPresetKeyFromSource ("elsewhere:x"), "");
    EXPECT_EQ (loadedPresetKeyFromSource (""), "");

    TemporaryFolder folder;
    folder.writePreset ("mine.xml");
    PresetBrowserModel model (factoryCatalogue(), nullptr, folder.get());
    model.refreshPresets();
    // Under ALL the factory presets come first and the user's files last, so the two ends of the
    // results show both kinds of label. A null entry is allowed and gives an empty label.
    EXPECT_EQ (model.categoryLabelOf (model.results().front()), "INIT");
    EXPECT_EQ (model.categoryLabelOf (model.results().back()), "USER");
    EXPECT_EQ (model.categoryLabelOf (nullptr), "");
}

//==============================================================================
namespace
{
// Hands the parsed document over directly, so the entry's xml value is a mere placeholder and no
// file is looked up. The body must be well-formed once wrapped in PARAMS, as the parse result is
// not checked here.
PresetDetail detailOf (const juce::String& body, const juce::String& attributes = {})
{
    const auto xml = juce::parseXML ("<PARAMS " + attributes + ">" + body + "</PARAMS>");
    quarlow::presets::PresetEntry entry;
    entry.xml = "fixture";
    return parsePresetDetail (entry, xml.get());
}
} // namespace

TEST (PresetDetail, RoutesStopAtFiveAndLeaveOutWhatTheSoundWillNotPlay)
{
    // Builds six routes: slot 1 sends source 5 to destinations 1, 2 and 3, and slot 3 sends source
    // 8 to 14, 15 and 16. The list goes by slot and then by target, so it ends with destination 15
    // and the sixth is left out.
    juce::String body;
    for (int slot : { 1, 3 })
    {
        body << param ("mod" + juce::String (slot) + "Source", slot == 1 ? 5 : 8);
        for (int t = 1; t <= 3; ++t)
            body << param ("mod" + juce::String (slot) + "Target" + juce::String (t) + "Dest", slot == 1 ? t : 13 + t)
                 << param ("mod" + juce::String (slot) + "Target" + juce::String (t) + "Depth", t == 2 ? -0.5 : 0.3);
    }
    const auto detail = detailOf (body);
    ASSERT_EQ (detail.routes.size(), 5u);
    EXPECT_EQ (detail.routes[0].sourceLabel, "LFO1");
    EXPECT_EQ (detail.routes[0].destinationLabel, "CUTOFF");
    EXPECT_FLOAT_EQ (detail.routes[1].depth, -0.5f);
    EXPECT_EQ (detail.routes[3].sourceLabel, "FILTER ENV");
    EXPECT_EQ (detail.routes[4].destinationLabel, "FILTER ENV");

    // A depth too small to hear is no route; slot 1, which the file leaves out, keeps the fresh
    // sound's velocity to amp; a source or destination this build does not know loads as off.
    const auto tiny = detailOf (param ("mod2Source", 1) + param ("mod2Target1Dest", 3) + param ("mod2Target1Depth", 0.0005)
                                + param ("mod2Target2Dest", 58) + param ("mod2Target2Depth", -0.5) + param ("mod4Source", 17)
                                + param ("mod4Target1Dest", 2) + param ("mod4Target1Depth", 0.5) + param ("mod5Source", 2)
                                + param ("mod5Target1Dest", 60) + param ("mod5Target1Depth", 0.5));
    // Two routes remain: the default of slot 1 at 0.5 and the second target of slot 2. Destination
    // 58 is the last that is known, as the 59 labels run from 0 to 58, and 60 lies past them. The
    // depth 0.0005 is under the limit of 0.001.
    ASSERT_EQ (tiny.routes.size(), 2u);
    EXPECT_EQ (tiny.routes[0].sourceLabel + " " + tiny.routes[0].destinationLabel, "VEL AMP");
    EXPECT_FLOAT_EQ (tiny.routes[0].depth, 0.5f);
    EXPECT_EQ (tiny.routes[1].destinationLabel, "OSC2 FINE");
    EXPECT_EQ (modDestinationLabels.size(), 59);
}

namespace
{
// Depths are written with four decimals, so two lists that differ by less than that still compare
// as equal, and small rounding in the processor does no harm.
juce::String routesText (const std::vector<PresetDetailRoute>& routes)
{
    juce::StringArray texts;
    for (const auto& r : routes)
        texts.add (r.sourceLabel + " > " + r.destinationLabel + " " + juce::String (r.depth, 4));
    return texts.joinIntoString (", ");
}

// The routes the processor plays after loading the sound, read as the detail lists them.
juce::String loadedRoutes (QuarlowAudioProcessor& processor, const juce::XmlElement& sound)
{
    // This text cannot equal a list of routes, so a sound that fails to load fails the comparison
    // instead of passing as one without routes.
    if (! processor.applyPresetXml (sound, false))
        return "not loaded";
    std::vector<PresetDetailRoute> routes;
    const auto plain = [&] (const char* id) { return quarlow::test::plainValue (processor, id); };
    // The limit of five stands in both loop conditions, so the walk stops in the middle of a slot,
    // as the detail's list does. A slot whose source is 0 is off, and its targets are skipped
    // whatever they hold.
    for (int slot = 1; slot <= 8 && routes.size() < 5; ++slot)
    {
        // Parameters come back as floating point, so choices are rounded to the nearest whole
        // number before they index the label tables.
        const int source = juce::roundToInt (plain (quarlow::params::modSource (slot).id));
        for (int target = 1; source > 0 && target <= 8 && routes.size() < 5; ++target)
        {
            const int destination = juce::roundToInt (plain (quarlow::params::modTargetDest (slot, target).id));
            const float depth = plain (quarlow::params::modTargetDepth (slot, target).id);
            if (destination > 0 && std::abs (depth) >= 0.001f)
                routes.push_back ({ quarlow::ui::matrix::modSources[(size_t) source].tag, modDestinationLabels[destination], depth });
        }
    }
    return routesText (routes);
}
} // namespace

// The detail lists the routes a sound has once loaded, defaults included: a parameter the file
// does not mention takes its default (velocity to amp in slot 1 of a fresh sound), an older
// file's single-target slots are upgraded, and values the load corrects are shown corrected.
TEST (PresetDetail, RoutesAreThoseTheLoadedSoundPlays)
{
    // One processor loads all the sounds in turn, so anything left over from the previous sound
    // would show as a wrong route. Loading has to put parameters that a file omits back to their
    // defaults.
    QuarlowAudioProcessor processor;
    int withDefaultedRoutes = 0;
    for (const auto* entry : factoryCatalogue().getAllPresets())
    {
        SCOPED_TRACE (entry->xml);
        const auto xml = quarlow::presets::loadFactoryPresetXml (entry->xml);
        ASSERT_NE (xml, nullptr);
        EXPECT_EQ (routesText (parsePresetDetail (*entry, xml.get()).routes), loadedRoutes (processor, *xml));
        // Counts the sounds that leave mod1Source out. The check after the loop makes sure the
        // case of the default route is really among those compared.
        withDefaultedRoutes += xml->getChildByAttribute ("id", "mod1Source") == nullptr ? 1 : 0;
    }
    EXPECT_GT (withDefaultedRoutes, 0); // the case the detail used to miss is among the factory sounds

    // No expected text is written down: for each fixture the processor's own reading is the
    // answer. They cover the default route, altered or switched off, the single-target form,
    // numbers out of range or between choices, a value that is "nan" or absent, and a parameter
    // given twice.
    const juce::String fixtures[] = {
        {},
        param ("mod1Target1Depth", -0.25),
        param ("mod1Source", 0),
        "<PARAM id=\"mod2Source\" value=\"5\"/><PARAM id=\"mod2Dest\" value=\"1\"/><PARAM id=\"mod2Amount\" value=\"0.7\"/>",
        param ("mod3Source", 17) + param ("mod3Target1Dest", 1) + param ("mod3Target1Depth", 0.4),
        param ("mod3Source", 4) + param ("mod3Target1Dest", 60) + param ("mod3Target1Depth", 0.4) + param ("mod3Target2Dest", 2.6)
            + param ("mod3Target2Depth", 3.0),
        param ("mod3Source", 4) + param ("mod3Target1Dest", 1) + "<PARAM id=\"mod3Target1Depth\" value=\"nan\"/>"
            + "<PARAM id=\"mod1Target1Depth\"/>",
        param ("mod6Source", 2) + param ("mod6Target1Dest", 1) + param ("mod6Target1Depth", 0.2) + param ("mod6Target1Depth", 0.6),
        param ("mod6Source", 2) + param ("mod6Target1Dest", 1) + param ("mod6Target1Depth", 0.6) + "<PARAM id=\"mod6Target1Depth\"/>",
    };
    for (const auto& body : fixtures)
    {
        SCOPED_TRACE (body);
        const auto xml = juce::parseXML ("<PARAMS>" + body + "</PARAMS>");
        quarlow::presets::PresetEntry entry;
        entry.xml = "fixture";
        EXPECT_EQ (routesText (parsePresetDetail (entry, xml.get()).routes), loadedRoutes (processor, *xml));
    }
}

TEST (PresetDetail, MacrosFlowAndMetadata)
{
    const auto detail = detailOf (param ("osc2Level", -6) + param ("filterEnabled", 0) + param ("reverbEnable", 1)
                                      + "<MACROS><MACRO index=\"7\" name=\"far\" dest=\"drive\"/>"
                                        "<MACRO name=\"bite\" dest=\"osc2DetuneHz\" depth=\"0.5\" value=\"1.7\"/>"
                                        "<MACRO index=\"3\" dest=\" \"/></MACROS><pack> Night </pack>",
                                  "author=\"Ana\" created=\"2024-01-02\"");
    // OSC 1 is not mentioned in the file and appears by default, the level brings in OSC 2, and
    // the reverb alone is enough for FX. The filter is switched off, so its block is absent.
    EXPECT_EQ (joined (detail.flowBlocks), "OSC 1|OSC 2|FX");
    // The MACRO with index 7 counted as the first, so the one without an index fills macro 2.
    EXPECT_EQ (detail.macros[0].name, "GROW");
    EXPECT_FALSE (detail.macros[0].assigned);
    // Names and targets are shown in capitals, and the target id is split where its case changes:
    // "osc2DetuneHz" becomes "OSC2 DETUNE HZ". The value 1.7 is held to the top of the range, 1.0.
    EXPECT_EQ (detail.macros[1].name, "BITE");
    EXPECT_EQ (detail.macros[1].targetLabel, "OSC2 DETUNE HZ");
    EXPECT_FLOAT_EQ (detail.macros[1].value, 1.0f);
    EXPECT_TRUE (detail.macros[1].assigned);
    // A dest made of blanks counts as none.
    EXPECT_EQ (detail.macros[3].targetLabel, "UNASSIGNED");
    EXPECT_FALSE (detail.macros[3].assigned);
    // Author and date come from attributes of the root element, the date from "created", while the
    // pack is the trimmed text of a child element.
    EXPECT_EQ (detail.author, "Ana");
    EXPECT_EQ (detail.date, "2024-01-02");
    EXPECT_EQ (detail.pack, "Night");
}

TEST (PresetDetail, AMacroWithoutADestNamesItsFirstAssignedTarget)
{
    // Factory files store `dest=""` for a macro whose first target is an envelope time; what
    // it moves is still in its target parameters.
    const struct
    {
        juce::String targets;
        const char* label;
    } cases[] = {
        { param ("macro2Target1Dest", 0) + param ("macro2Target2Dest", 44) + param ("macro2Target3Dest", 1), "AMP DECAY" },
        { param ("macro2Target1Dest", 1), "FILTER CUTOFF" },
        { param ("macro2Target8Dest", 14), "FILTER RESO" },
        { param ("macro2Target1Dest", 200), "DEST 200" },
        { param ("macro2Target1Dest", 0) + param ("macro1Target1Dest", 44), "UNASSIGNED" },
        { {}, "UNASSIGNED" },
    };
    for (const auto& c : cases)
    {
        // The index in the file counts from 0 and the parameter ids from 1, so index 1 goes with
        // the macro2 parameters. In the first row target 1 is off and target 2 wins over target 3;
        // an unknown number such as 200 still counts as assigned, and a target of macro1 does not.
        const auto detail = detailOf (c.targets + "<MACROS><MACRO index=\"1\" name=\"length\" dest=\"\" depth=\"0.6\"/></MACROS>");
        EXPECT_EQ (detail.macros[1].targetLabel, c.label) << c.targets;
        EXPECT_EQ (detail.macros[1].assigned, juce::String (c.label) != "UNASSIGNED") << c.targets;
    }
}

TEST (PresetDetail, BareFileNameIsTheEmbeddedPresetEvenBesideALocalFile)
{
    TemporaryFolder folder;
    // The noise level marks this local copy: a NOISE block in the detail shows that this file was
    // read and not the embedded preset of the same name.
    folder.writePreset ("init_clean.xml", "", param ("noiseLevel", 0));
    const auto previous = juce::File::getCurrentWorkingDirectory();
    folder.get().setAsCurrentWorkingDirectory();

    quarlow::presets::PresetEntry entry;
    entry.xml = "init_clean.xml";
    const auto detail = parsePresetDetail (&entry);
    // The working directory belongs to the whole process, so it is put back as soon as the detail
    // is read and before the temporary folder goes away.
    previous.setAsCurrentWorkingDirectory();

    // Both checks are needed: the first shows that some preset was found under the bare name, the
    // second that it was not the local one.
    EXPECT_TRUE (std::find (detail.chips.begin(), detail.chips.end(), "UNAVAILABLE") == detail.chips.end());
    EXPECT_TRUE (std::find (detail.flowBlocks.begin(), detail.flowBlocks.end(), "NOISE") == detail.flowBlocks.end());

    entry.xml = folder.child ("init_clean.xml").getFullPathName();
    const auto user = parsePresetDetail (&entry);
    EXPECT_TRUE (std::find (user.flowBlocks.begin(), user.flowBlocks.end(), "NOISE") != user.flowBlocks.end());

    // A full path to a file that does not exist still gives a detail, with UNAVAILABLE as its last
    // chip.
    entry.xml = folder.child ("gone.xml").getFullPathName();
    EXPECT_EQ (parsePresetDetail (&entry).chips.back(), "UNAVAILABLE");
}

// The open dialog offers what the browser lists, whichever chooser shows it: the desktop's own
// matches its patterns as shell globs with case (as GTK's does), the framework's without case.
TEST (PresetBrowserModel, TheFileChooserOffersEveryFileTheBrowserLists)
{
    const auto patterns = juce::StringArray::fromTokens (quarlow::ui::views::presetFilePatterns(), ";", {});
    const juce::WildcardFileFilter frameworkFilter (quarlow::ui::views::presetFilePatterns(), {}, {});
    // "Bass.xml.bak" has the extension in the middle and "xml" has no dot, so both must be refused
    // by the chooser and the browser alike. The files are not created; the names alone are
    // compared.
    for (const char* name : { "Bass.xml", "Bass.XML", "Bass.Xml", "notes.txt", "Bass.xml.bak", "xml" })
    {
        SCOPED_TRACE (name);
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getChildFile (name);
        const bool listed = quarlow::ui::views::hasPresetFileExtension (file);
        bool offeredWithCase = false;
        // fnmatch() returns 0 for a match, and without flags it heeds case, so the patterns
        // themselves have to admit "Bass.Xml". One matching pattern is enough for a file to be
        // offered.
        for (const auto& pattern : patterns)
            offeredWithCase = offeredWithCase || fnmatch (pattern.toRawUTF8(), name, 0) == 0;
        EXPECT_EQ (offeredWithCase, listed);
        EXPECT_EQ (frameworkFilter.isFileSuitable (file), listed);
    }
}


// A file name is taken as text only when it is strict UTF-8; any other is shown with its stray
// bytes as Windows Latin characters and keyed with one lone surrogate per stray byte.
TEST (PresetFolderListing, FileNamesAreTextOnlyWhenTheyAreStrictUtf8)
{
    struct Row
    {
        std::string bytes;
        bool text;
        const char* readable; // UTF-8
    };
    // For names that are not text, each byte is turned into a character on its own: 0x80 is the
    // euro sign in Windows Latin, while 0x81 and 0x90 have no character there and become "?". So
    // "Caf\xe9" reads the same as the proper UTF-8 name in the second row.
    const Row rows[] = {
        { "Bass", true, "Bass" },
        { "Caf\xc3\xa9", true, "Caf\xc3\xa9" },
        { "\xe2\x82\xac 5", true, "\xe2\x82\xac 5" },
        { "\xf0\x9f\x8e\xb9", true, "\xf0\x9f\x8e\xb9" },
        { "Caf\xe9", false, "Caf\xc3\xa9" },               // Latin-1
        { "\x80 \x81", false, "\xe2\x82\xac ?" },           // Windows Latin, and a number without a character
        { "\xc3", false, "\xc3\x83" },                    // cut short
        { "\xc0\xaf", false, "\xc3\x80\xc2\xaf" },          // overlong "/"
        { "\xed\xa0\x80", false, "\xc3\xad\xc2\xa0\xe2\x82\xac" }, // a surrogate
        { "\xf4\x90\x80\x80", false, "\xc3\xb4?\xe2\x82\xac\xe2\x82\xac" }, // past U+10FFFF
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.readable);
        EXPECT_EQ (isUtf8Text (row.bytes), row.text);
        EXPECT_EQ (readableFileName (row.bytes), juce::String::fromUTF8 (row.readable));
        const auto key = escapedFileName (row.bytes);
        EXPECT_EQ (key == juce::String::fromUTF8 (row.bytes.data(), (int) row.bytes.size()), row.text) << "only text is its own key";
    }
    // Keys must stay distinct where the readable names may not: two stray bytes give two keys, and
    // the Latin-1 name does not share a key with the UTF-8 name that looks just like it. Otherwise
    // two files in one folder could be taken for the same preset.
    EXPECT_NE (escapedFileName ("Caf\xe9"), escapedFileName ("Caf\xe8"));
    EXPECT_NE (escapedFileName ("Caf\xe9"), juce::String::fromUTF8 ("Caf\xc3\xa9"));
}
