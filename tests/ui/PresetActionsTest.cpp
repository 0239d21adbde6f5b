#include "FileSizeLimit.h"
#include "ForeignReadOnlyFile.h"
#include "MatrixTestSupport.h"
#include "PresetBrowserTestSupport.h"
#include "processor/CatalogueTestSupport.h"
#include "processor/presets/FactoryPresetFiles.h"
#include "SmallDisk.h"
#include "TempHome.h"
#include "ui/DisplayText.h"
#include "ui/PresetActions.h"
#include "tessik/widgets/FrameClock.h"
#include "ui/views/PresetXmlSource.h"
#include "ui/views/UserPresetFileCache.h"
#include "ui/views/UserPresetFiles.h"
#include "ui/WorkflowActions.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace
{
using quarlow::test::plainValue;
using quarlow::test::setPlain;
using quarlow::ui::PresetActions;
using quarlow::ui::WorkflowActions;
using Tone = tessik::widgets::Toast::Tone;

// Records what the actions ask and show; a test answers the last question.
struct RecordingDialogs final : quarlow::ui::PresetDialogs
{
    struct Question
    {
        tessik::widgets::ConfirmDialog::Config config;
        std::function<void()> onConfirm, onAlternative;
    };
    struct Prompt
    {
        tessik::widgets::NamePromptDialog::Config config;
        std::function<void (juce::String)> onAccept;
    };
    std::vector<Question> questions;
    std::vector<Prompt> prompts;
    std::vector<std::pair<juce::String, Tone>> toasts;
    std::vector<std::pair<juce::String, juce::String>> notices; // title, message
    std::function<void (juce::File)> chooser;

    void confirm (tessik::widgets::ConfirmDialog::Config c, std::function<void()> yes, std::function<void()> alt) override
    {
        questions.push_back ({ std::move (c), std::move (yes), std::move (alt) });
    }
    void promptName (tessik::widgets::NamePromptDialog::Config c, std::function<void (juce::String)> accept) override
    {
        prompts.push_back ({ std::move (c), std::move (accept) });
    }
    void toast (const juce::String& text, Tone tone) override { toasts.emplace_back (text, tone); }
    void inform (const juce::String& title, const juce::String& message) override { notices.emplace_back (title, message); }
    void choosePresetFile (const juce::File&, std::function<void (juce::File)> onChosen) override { chooser = std::move (onChosen); }
};

// A processor, a catalogue of three entries (the second not embedded) and the actions over them.
struct PresetFixture
{
    quarlow::test::TempHome home;
    QuarlowAudioProcessor processor;
    catalogue_test::FixtureResources resources;
    std::unique_ptr<quarlow::presets::Catalogue> catalogue;
    WorkflowActions workflow { processor, 1u };
    RecordingDialogs dialogs;
    std::unique_ptr<PresetActions> actions;
    bool suppressed = false;
    int displays = 0, rescans = 0;

    PresetFixture()
    {
        setPlain (processor, "filterCutoff", 333.0f);
        const auto warm = processor.createPresetXml()->toString();
        setPlain (processor, "filterCutoff", 1000.0f);
        const auto init = processor.createPresetXml()->toString();
        resources.with ("manifest_xml", R"(<presetManifest version="1"><category id="a" name="A" displayCount="3">
              <preset xml="warm_bass.xml" displayName="Warm Bass" tags="bass"/>
              <preset xml="gone.xml" displayName="Gone" tags="bass"/>
              <preset xml="init_clean.xml" displayName="init clean" tags="init"/></category></presetManifest>)")
            .with ("warm_bass_xml", warm.toStdString())
            .with ("init_clean_xml", init.toStdString());
        catalogue = std::make_unique<quarlow::presets::Catalogue> (resources.lookup());
        actions = std::make_unique<PresetActions> (processor, workflow, *catalogue, dialogs, resources.lookup());
        actions->isWarningSuppressed = [this] { return suppressed; };
        actions->suppressWarning = [this] { suppressed = true; };
        actions->onDisplayChanged = [this] { ++displays; };
        actions->onPresetsSaved = [this] { ++rescans; };
        processor.setPresetNameAndSource ("Warm Bass", "factory:warm_bass.xml");
        processor.undoManager.clearUndoHistory();
    }

    void makeDirty() { setPlain (processor, "filterReso", 0.61f); }
    juce::File userFile (const juce::String& name) { return WorkflowActions::userPresetFolder().getChildFile (name); }
};

TEST (PresetActions, SaveWritesTheNamedFileAndMakesItCurrent)
{
    struct Case
    {
        const char* typed;
        const char* fileName; // null: refused
    };
    for (const auto& c : std::initializer_list<Case> { { "My/Bass?", "My_Bass_.xml" },
                                                       { "S\xc3\xa4ge 2", "S\xc3\xa4ge 2.xml" },
                                                       { " ", "preset.xml" },
                                                       { ".bass", "_bass.xml" },
                                                       { "...Drone", "_..Drone.xml" },
                                                       { ".", nullptr },
                                                       { "..", nullptr } })
    {
        const auto typed = catalogue_test::utf8 (c.typed);
        SCOPED_TRACE (typed);
        PresetFixture f;
        f.actions->savePresetAsThen ([] {});
        ASSERT_EQ (f.dialogs.prompts.size(), 1u);
        EXPECT_EQ (f.dialogs.prompts[0].config.title, "Save preset");
        EXPECT_EQ (f.dialogs.prompts[0].config.initialText, "Warm Bass");
        f.dialogs.prompts[0].onAccept (typed);

        if (c.fileName == nullptr)
        {
            EXPECT_TRUE (f.dialogs.toasts.empty());
            ASSERT_EQ (f.dialogs.notices.size(), 1u);
            EXPECT_EQ (f.dialogs.notices[0].first, "Could not save preset");
            EXPECT_TRUE (f.dialogs.notices[0].second.contains ("not allowed as a preset name")) << f.dialogs.notices[0].second;
            EXPECT_EQ (f.processor.getPresetName(), "Warm Bass");
            continue;
        }
        const auto file = f.userFile (catalogue_test::utf8 (c.fileName));
        ASSERT_TRUE (file.existsAsFile());
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        const auto text = bytes.toString();
        EXPECT_TRUE (text.startsWith ("<?xml")); // no byte-order mark
        EXPECT_TRUE (text.contains ("\r\n"));
        EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n'));
        EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("displayName"), typed);
        EXPECT_EQ (f.processor.getPresetName(), typed);
        EXPECT_EQ (f.processor.getPresetSource(), "user:" + file.getFullPathName());
        EXPECT_EQ (f.rescans, 1);
        EXPECT_EQ (f.dialogs.toasts.back(), std::make_pair ("Preset saved: " + typed, Tone::success));
    }
}

TEST (PresetActions, ALongNameIsSavedUnderAFileNameThatFits)
{
    // A file name holds at most 255 bytes; "\xc3\xa4" takes two of them.
    struct Case
    {
        juce::String typed, stem;
    };
    const auto umlaut = catalogue_test::utf8 ("\xc3\xa4");
    const Case cases[] = {
        { juce::String::repeatedString ("a", 300), juce::String::repeatedString ("a", 200) },
        { juce::String::repeatedString (umlaut, 150), juce::String::repeatedString (umlaut, 100) },
        { "b" + juce::String::repeatedString (umlaut, 150), "b" + juce::String::repeatedString (umlaut, 99) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed.length());
        PresetFixture f;
        f.actions->savePresetAsThen ({});
        f.dialogs.prompts.at (0).onAccept (c.typed);
        ASSERT_EQ (f.dialogs.toasts.size(), 1u);
        EXPECT_EQ (f.dialogs.toasts[0], std::make_pair ("Preset saved: " + c.typed, Tone::success));
        const auto file = f.userFile (c.stem + ".xml");
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("displayName"), c.typed);
        EXPECT_EQ (f.processor.getPresetSource(), "user:" + file.getFullPathName());
        EXPECT_FALSE (f.processor.presetDirty.load());

        // Another long name cut to the same file is another preset: replacing it is asked.
        f.actions->savePresetAsThen ({});
        f.dialogs.prompts.at (1).onAccept (c.typed + "x");
        ASSERT_EQ (f.dialogs.questions.size(), 1u);
        EXPECT_EQ (f.dialogs.questions[0].config.message, "A preset named \"" + c.typed + "\" already exists.");
    }
}

TEST (PresetActions, ANameWithACodePointThatIsNoCharacterSavesAFileThatLoads)
{
    // A name taken from a preset written by another tool can hold an encoded lone surrogate.
    PresetFixture f;
    const auto lone = "Sub" + juce::String::charToString (0xd800);
    f.actions->savePresetAsThen ({});
    f.dialogs.prompts.at (0).onAccept (lone);

    const auto file = f.userFile ("Sub_.xml");
    ASSERT_TRUE (file.existsAsFile());
    const auto saved = quarlow::ui::views::readUserPresetFileXml (file);
    ASSERT_NE (saved, nullptr) << "the saved preset must load again";
    const auto stored = "Sub" + juce::String::charToString (0xfffd);
    EXPECT_EQ (saved->getStringAttribute ("displayName"), stored);
    EXPECT_EQ (f.processor.getPresetName(), stored);
}

TEST (PresetActions, ADescriptionAndTagsWrittenInAPresetFileSurviveSavingItAgain)
{
    // The browser shows a user file's description and tags; the sound's tree holds no text, so
    // they came through a load only as empty elements.
    struct Case
    {
        const char* what;
        const char* savedAs;     // null: saved under its own name
        bool fileGoneBeforeSave; // nothing to take them from: the save still lands
    };
    for (const auto& c : std::initializer_list<Case> { { "save", nullptr, false },
                                                       { "save as another name", "Night Growl", false },
                                                       { "file gone", nullptr, true } })
    {
        SCOPED_TRACE (c.what);
        PresetFixture f;
        f.userFile ("").createDirectory();
        auto written = f.processor.createPresetXml();
        written->setAttribute ("displayName", "Growl");
        written->createNewChildElement ("description")->addTextElement ("Mod wheel opens the filter");
        auto* tags = written->createNewChildElement ("tags");
        tags->createNewChildElement ("tag")->addTextElement ("night");
        tags->createNewChildElement ("tag")->setAttribute ("name", "wide");
        const auto file = f.userFile ("Growl.xml");
        ASSERT_TRUE (file.replaceWithText (written->toString()));
        const auto shown = quarlow::ui::views::readUserPresetEntry (file);
        ASSERT_EQ (shown.description, "Mod wheel opens the filter");
        ASSERT_EQ (shown.tags.joinIntoString ("|"), "night|wide");

        f.actions->readPresetFile (file);
        ASSERT_EQ (f.processor.getPresetName(), "Growl");
        f.makeDirty();
        if (c.fileGoneBeforeSave)
        {
            ASSERT_TRUE (file.deleteFile());
        }

        const auto target = f.userFile (c.savedAs != nullptr ? juce::String (c.savedAs) + ".xml" : juce::String ("Growl.xml"));
        if (c.savedAs != nullptr)
        {
            f.actions->savePresetAsThen ({});
            f.dialogs.prompts.at (0).onAccept (c.savedAs);
        }
        else
        {
            f.actions->saveCurrentPreset (false);
        }
        ASSERT_TRUE (f.dialogs.questions.empty());
        ASSERT_TRUE (f.dialogs.toasts.empty() || f.dialogs.toasts.back().second == Tone::success);
        EXPECT_FALSE (f.processor.presetDirty.load());

        const auto saved = quarlow::ui::views::readUserPresetEntry (target);
        ASSERT_TRUE (saved.available);
        EXPECT_NEAR (quarlow::ui::views::readUserPresetFileXml (target)
                         ->getChildByAttribute ("id", "filterReso")
                         ->getDoubleAttribute ("value"),
                     0.61, 1.0e-3);
        if (c.fileGoneBeforeSave)
        {
            EXPECT_EQ (saved.description, "");
            continue;
        }
        EXPECT_EQ (saved.description, "Mod wheel opens the filter");
        EXPECT_EQ (saved.tags.joinIntoString ("|"), "night|wide");
        EXPECT_EQ (quarlow::ui::views::readUserPresetEntry (file).description, "Mod wheel opens the filter");
    }
}

TEST (PresetActions, AnotherPresetsFileIsReplacedOnlyWhenTheUserSaysSo)
{
    PresetFixture f;
    f.userFile ("").createDirectory();
    const auto existing = f.userFile ("Warm Bass.xml");
    existing.replaceWithText ("mine");

    f.actions->saveCurrentPreset (false);
    ASSERT_EQ (f.dialogs.questions.size(), 1u);
    const auto& question = f.dialogs.questions[0].config;
    EXPECT_EQ (question.title, "Replace preset?");
    EXPECT_EQ (question.message, "A preset named \"Warm Bass\" already exists.");
    EXPECT_EQ (question.confirmLabel, "Replace");
    EXPECT_EQ (question.cancelLabel, "Cancel");
    EXPECT_EQ (question.kind, 1);
    EXPECT_EQ (existing.loadFileAsString(), "mine");

    f.dialogs.questions[0].onConfirm();
    EXPECT_NE (existing.loadFileAsString(), "mine");
    EXPECT_EQ (f.processor.getPresetSource(), "user:" + existing.getFullPathName());

    // Saving the current preset's own file again asks nothing.
    f.makeDirty();
    f.actions->saveCurrentPreset (false);
    EXPECT_EQ (f.dialogs.questions.size(), 1u);
    EXPECT_FALSE (f.processor.presetDirty.load());
}

TEST (PresetActions, SavingOverOwnFileAsksOnceAnotherEditorHasWrittenIt)
{
    // Two instances of the synth with one user preset loaded in both: the second save replaced
    // what the first had saved, unasked. So did a save over a file changed by hand since the load.
    struct Case
    {
        const char* what;
        bool fromBrowser;
        bool writtenElsewhere;
    };
    for (const auto& c : std::initializer_list<Case> { { "loaded from a file, untouched", false, false },
                                                       { "loaded from a file, written elsewhere", false, true },
                                                       { "loaded in the browser, written elsewhere", true, true } })
    {
        SCOPED_TRACE (c.what);
        PresetFixture f;
        ASSERT_TRUE (f.workflow.saveUserPreset ("Growl"));
        const auto file = f.userFile ("Growl.xml");
        f.processor.setPresetNameAndSource ("Warm Bass", "factory:warm_bass.xml");
        if (c.fromBrowser)
        {
            ASSERT_TRUE (f.processor.applyPresetXml (*quarlow::ui::views::readUserPresetFileXml (file), false));
            f.actions->onBrowserPresetLoaded (file.getFullPathName());
        }
        else
        {
            f.actions->readPresetFile (file);
        }
        ASSERT_EQ (f.processor.getPresetSource(), "user:" + file.getFullPathName());

        if (c.writtenElsewhere)
        {
            // The other instance, in the same process, saves its own edit of the preset.
            QuarlowAudioProcessor other;
            WorkflowActions otherWorkflow (other, 2u);
            setPlain (other, "drive", 7.0f);
            ASSERT_TRUE (otherWorkflow.saveUserPreset ("Growl"));
        }
        const auto before = file.loadFileAsString();

        f.makeDirty();
        f.actions->saveCurrentPreset (false);
        if (! c.writtenElsewhere)
        {
            EXPECT_TRUE (f.dialogs.questions.empty());
            EXPECT_NE (file.loadFileAsString(), before);
            // Its own save is no one else's: the next save goes unasked too.
            f.makeDirty();
            setPlain (f.processor, "filterReso", 0.3f);
            f.actions->saveCurrentPreset (false);
            EXPECT_TRUE (f.dialogs.questions.empty());
            EXPECT_FALSE (f.processor.presetDirty.load());
            continue;
        }
        ASSERT_EQ (f.dialogs.questions.size(), 1u);
        EXPECT_EQ (f.dialogs.questions[0].config.message, "A preset named \"Growl\" already exists.");
        EXPECT_EQ (file.loadFileAsString(), before);
        EXPECT_TRUE (f.processor.presetDirty.load());

        f.dialogs.questions[0].onConfirm();
        EXPECT_NE (file.loadFileAsString(), before);
        EXPECT_FALSE (f.processor.presetDirty.load());
        f.makeDirty();
        setPlain (f.processor, "filterReso", 0.3f);
        f.actions->saveCurrentPreset (false);
        EXPECT_EQ (f.dialogs.questions.size(), 1u);
    }
}

// The editor closed and opened again in the host between the load and the save: what it knew of
// the file it loaded stays with the instance, so the save still asks when another editor or
// program wrote the file meanwhile, and still goes unasked when no one did.
TEST (PresetActions, WhatTheEditorKnewOfItsPresetFileOutlivesClosingIt)
{
    for (const bool writtenElsewhere : { false, true })
    {
        SCOPED_TRACE (writtenElsewhere ? "written elsewhere" : "untouched");
        PresetFixture f;
        ASSERT_TRUE (f.workflow.saveUserPreset ("Growl"));
        const auto file = f.userFile ("Growl.xml");
        f.actions->readPresetFile (file);
        ASSERT_EQ (f.processor.getPresetSource(), "user:" + file.getFullPathName());

        f.actions.reset(); // the editor closes
        if (writtenElsewhere)
        {
            QuarlowAudioProcessor other;
            WorkflowActions otherWorkflow (other, 2u);
            setPlain (other, "drive", 7.0f);
            ASSERT_TRUE (otherWorkflow.saveUserPreset ("Growl"));
        }
        const auto before = file.loadFileAsString();
        f.actions = std::make_unique<PresetActions> (f.processor, f.workflow, *f.catalogue, f.dialogs, f.resources.lookup());

        f.makeDirty();
        f.actions->saveCurrentPreset (false);
        if (! writtenElsewhere)
        {
            EXPECT_TRUE (f.dialogs.questions.empty());
            EXPECT_NE (file.loadFileAsString(), before);
            continue;
        }
        ASSERT_EQ (f.dialogs.questions.size(), 1u);
        EXPECT_EQ (f.dialogs.questions[0].config.title, "Replace preset?");
        EXPECT_EQ (file.loadFileAsString(), before);
    }
}

TEST (PresetActions, ANameThatCleansToAnExistingFileAsksUnderThatPresetsName)
{
    struct Case
    {
        const char* saved;   // already in the folder
        bool savedIsCurrent; // the sound came from it
        const char* typed;
        bool asks;
    };
    const Case cases[] = {
        { "Bass?", true, "Bass?", false }, // saving the current preset again
        { "Bass?", true, "Bass!", true },  // another name for the same file
        { "Sub/Bass", true, "Sub:Bass", true },
        { "Bass?", false, "Bass!", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.saved) + " -> " + c.typed + (c.savedIsCurrent ? " (current)" : ""));
        PresetFixture f;
        ASSERT_TRUE (f.workflow.saveUserPreset (c.saved));
        const auto file = *WorkflowActions::userPresetFileFor (c.saved);
        if (! c.savedIsCurrent)
            f.processor.setPresetNameAndSource ("Warm Bass", "factory:warm_bass.xml");
        f.makeDirty();

        f.actions->savePresetAsThen ({});
        f.dialogs.prompts.at (0).onAccept (c.typed);
        ASSERT_EQ (f.dialogs.questions.size(), c.asks ? 1u : 0u);
        if (! c.asks)
        {
            EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("displayName"), c.typed);
            continue;
        }
        EXPECT_EQ (f.dialogs.questions[0].config.message, "A preset named \"" + juce::String (c.saved) + "\" already exists.");
        EXPECT_EQ (juce::XmlDocument::parse (file)->getStringAttribute ("displayName"), c.saved);
        EXPECT_TRUE (f.processor.presetDirty.load());
    }
}

TEST (PresetActions, ASaveWhileTheBrowserPreviewsAnotherSoundWritesTheUsersSound)
{
    PresetFixture f;
    f.makeDirty();
    f.processor.setPatternStep (0, 40, false, false, 0.7f);
    const auto lent = quarlow::presets::loadFactoryPresetXml ("warm_bass.xml", f.resources.lookup());
    ASSERT_NE (lent, nullptr);
    const int audition = f.processor.beginAudition (*lent);
    ASSERT_NE (audition, 0);
    ASSERT_NEAR (plainValue (f.processor, "filterCutoff"), 333.0f, 0.5f);

    f.actions->saveCurrentPreset (false);
    f.processor.endAudition (audition);

    setPlain (f.processor, "filterCutoff", 5000.0f);
    f.processor.setPatternStep (0, 52, false, false, 0.7f);
    f.actions->readPresetFile (f.userFile ("Warm Bass.xml"));
    EXPECT_TRUE (f.dialogs.toasts.empty());
    EXPECT_NEAR (plainValue (f.processor, "filterCutoff"), 1000.0f, 0.5f);
    EXPECT_NEAR (plainValue (f.processor, "filterReso"), 0.61f, 1.0e-3f);
    EXPECT_EQ (f.processor.getPatternStepNote (0), 40);
}

TEST (PresetActions, AFailedSaveSaysSoAndChangesNothing)
{
    PresetFixture f;
    const auto quarlowFolder = WorkflowActions::userPresetFolder().getParentDirectory();
    quarlowFolder.createDirectory();
    WorkflowActions::userPresetFolder().replaceWithText ("a file where the folder should be");
    f.makeDirty();

    bool continued = false;
    f.actions->savePresetAsThen ([&] { continued = true; });
    f.dialogs.prompts.at (0).onAccept ("Mine");
    EXPECT_FALSE (continued);
    EXPECT_TRUE (f.dialogs.toasts.empty());
    ASSERT_EQ (f.dialogs.notices.size(), 1u);
    EXPECT_EQ (f.dialogs.notices[0].first, "Could not save preset");
    EXPECT_EQ (f.processor.getPresetName(), "Warm Bass");
    EXPECT_TRUE (f.processor.presetDirty.load());

    f.actions->saveCurrentPreset (false);
    EXPECT_EQ (f.dialogs.notices.size(), 2u);
    EXPECT_EQ (f.rescans, 0);
}

// A refused save says why and where: each cause the user can mend has its own words, and the
// folder is named (the home folder as "~"). Nothing changes: the sound stays unsaved.
TEST (PresetActions, ARefusedSaveSaysWhyAndInWhichFolder)
{
    struct Case
    {
        const char* what;
        const char* name;
        std::function<std::shared_ptr<void> (PresetFixture&)> arrange; // what it returns lives through the save
        std::vector<juce::String> told; // {folder}: the preset folder as shown, {above}: the folder above it
    };
    const auto folder = [] { return WorkflowActions::userPresetFolder(); };
    const Case cases[] = {
        { "a name that stands for a folder", "..", [] (PresetFixture&) { return nullptr; },
          { "\"..\" is not allowed as a preset name", "\".\" and \"..\" stand for folders" } },
        { "a file where the preset folder should be", "Mine",
          [folder] (PresetFixture&)
          {
              folder().getParentDirectory().createDirectory();
              folder().replaceWithText ("not a folder");
              return nullptr;
          },
          { "The preset folder {folder} is a file, not a folder" } },
        { "a file where a folder above it should be", "Mine",
          [folder] (PresetFixture&)
          {
              folder().getParentDirectory().getParentDirectory().createDirectory();
              folder().getParentDirectory().replaceWithText ("not a folder");
              return nullptr;
          },
          { "{above} is a file, not a folder", "Folder: {folder}" } },
        { "a read-only folder", "Mine",
          [folder] (PresetFixture&)
          {
              folder().createDirectory();
              return std::make_shared<quarlow::test::ForeignReadOnlyFile> (folder(), 0555);
          },
          { "The preset folder is read-only", "Folder: {folder}" } },
        { "a read-only folder above a missing preset folder", "Mine",
          [folder] (PresetFixture&)
          {
              folder().getParentDirectory().createDirectory();
              return std::make_shared<quarlow::test::ForeignReadOnlyFile> (folder().getParentDirectory(), 0555);
          },
          { "The preset folder cannot be made: {above} is read-only", "Folder: {folder}" } },
        { "a read-only preset file", "Warm Bass",
          [folder] (PresetFixture&)
          {
              folder().createDirectory();
              folder().getChildFile ("Warm Bass.xml").replaceWithText ("mine");
              return std::make_shared<quarlow::test::ForeignReadOnlyFile> (folder().getChildFile ("Warm Bass.xml"));
          },
          { "The preset file \"Warm Bass.xml\" is read-only", "Folder: {folder}" } },
        { "a folder under the preset file's name", "Warm Bass",
          [folder] (PresetFixture&)
          {
              folder().getChildFile ("Warm Bass.xml").createDirectory();
              return nullptr;
          },
          { "\"Warm Bass.xml\" in the preset folder is not a file", "Folder: {folder}" } },
        { "a full disk", "Mine",
          [folder] (PresetFixture&) -> std::shared_ptr<void>
          {
              auto disk = std::make_shared<quarlow::test::SmallDisk> (folder(), 4096);
              if (! disk->mounted())
                  return nullptr;
              return disk;
          },
          { "No space is left on the disk", "Folder: {folder}" } },
    };
    {
        const quarlow::test::TempHome home;
        EXPECT_EQ (quarlow::ui::pathForReading (juce::File ("~/Presets")), "~/Presets");
        EXPECT_EQ (quarlow::ui::pathForReading (home.folder.getSiblingFile ("elsewhere")), home.folder.getSiblingFile ("elsewhere").getFullPathName());
        // A folder named with a line end and a control character reads on one line.
        EXPECT_EQ (quarlow::ui::pathForReading (juce::File ("~/My\nPresets" + juce::String::charToString (0x01))), "~/My Presets");
    }
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        PresetFixture f;
        f.makeDirty();
        const auto kept = c.arrange (f);
        if (juce::String (c.what) == "a full disk" && kept == nullptr)
        {
            // Root (as in CI) may mount; a user may not, and the size limit's test stands in.
            if (::geteuid() == 0)
                ADD_FAILURE() << "no memory file system could be mounted here to fill";
            continue;
        }
        const auto before = folder().isDirectory() ? folder().findChildFiles (juce::File::findFilesAndDirectories, false).size() : 0;

        bool continued = false;
        f.actions->savePresetAsThen ([&] { continued = true; });
        f.dialogs.prompts.at (0).onAccept (c.name);
        if (! f.dialogs.questions.empty())
            f.dialogs.questions[0].onConfirm(); // replacing the user's own file is what was asked

        EXPECT_FALSE (continued);
        EXPECT_TRUE (f.dialogs.toasts.empty());
        ASSERT_EQ (f.dialogs.notices.size(), 1u);
        EXPECT_EQ (f.dialogs.notices[0].first, "Could not save preset");
        for (const auto& told : c.told)
        {
            const auto words = told.replace ("{folder}", quarlow::ui::pathForReading (folder()))
                                   .replace ("{above}", quarlow::ui::pathForReading (folder().getParentDirectory()));
            EXPECT_TRUE (f.dialogs.notices[0].second.contains (words)) << "\"" << words << "\" not in: " << f.dialogs.notices[0].second;
        }
        EXPECT_EQ (f.processor.getPresetName(), "Warm Bass");
        EXPECT_EQ (f.processor.getPresetSource(), "factory:warm_bass.xml");
        EXPECT_TRUE (f.processor.presetDirty.load());
        EXPECT_EQ (f.rescans, 0);
        if (folder().isDirectory())
            EXPECT_EQ (folder().findChildFiles (juce::File::findFilesAndDirectories, false).size(), before) << "nothing left behind";
    }
}

TEST (PresetActions, ASaveThatDoesNotFitOnTheDiskKeepsTheFileItWouldReplace)
{
    PresetFixture f;
    ASSERT_TRUE (f.workflow.saveUserPreset ("Warm Bass"));
    const auto file = f.userFile ("Warm Bass.xml");
    const auto saved = file.loadFileAsString();
    ASSERT_GT (saved.length(), 4096);
    f.makeDirty();

    // No room at all, room for the first part only, and room for all but the last few bytes.
    for (const rlim_t room : { rlim_t (0), rlim_t (4096), static_cast<rlim_t> (saved.length() - 64) })
    {
        SCOPED_TRACE (static_cast<int> (room));
        f.dialogs.notices.clear();
        {
            const quarlow::test::FileSizeLimit limit (room);
            f.actions->saveCurrentPreset (false);
        }
        ASSERT_EQ (f.dialogs.notices.size(), 1u);
        EXPECT_TRUE (f.dialogs.notices[0].second.startsWith ("No space is left")) << f.dialogs.notices[0].second;
        EXPECT_EQ (file.loadFileAsString(), saved);
        EXPECT_TRUE (f.processor.presetDirty.load());
        // Nothing half-written is left beside it.
        EXPECT_EQ (f.userFile ("").getNumberOfChildFiles (juce::File::findFiles), 1);
    }
}

TEST (PresetActions, ASaveKeepsALinkedPresetLinkedAndLeavesAReadOnlyOneAlone)
{
    // A preset linked in from a synced folder: the save reaches the file in that folder.
    {
        PresetFixture f;
        f.userFile ("").createDirectory();
        const auto synced = f.home.folder.getChildFile ("Synced/Warm Bass.xml");
        ASSERT_TRUE (synced.getParentDirectory().createDirectory());
        ASSERT_TRUE (synced.replaceWithText ("mine"));
        ASSERT_EQ (::chmod (synced.getFullPathName().toRawUTF8(), 0640), 0);
        const auto link = f.userFile ("Warm Bass.xml");
        ASSERT_TRUE (synced.createSymbolicLink (link, false));

        ASSERT_TRUE (f.workflow.saveUserPreset ("Warm Bass"));
        EXPECT_TRUE (link.isSymbolicLink()) << "the link must stay a link";
        EXPECT_TRUE (synced.loadFileAsString().contains ("displayName=\"Warm Bass\"")) << "the linked file takes the sound";
        struct stat info {};
        ASSERT_EQ (::stat (synced.getFullPathName().toRawUTF8(), &info), 0);
        EXPECT_EQ (info.st_mode & 0777, 0640u) << "the file keeps its permissions";
    }
    // A preset the user made read-only: replacing it is refused and said.
    {
        PresetFixture f;
        f.userFile ("").createDirectory();
        const auto existing = f.userFile ("Warm Bass.xml");
        ASSERT_TRUE (existing.replaceWithText ("mine"));
        f.makeDirty();
        const quarlow::test::ForeignReadOnlyFile readOnly (existing);
        f.actions->saveCurrentPreset (false);
        if (! f.dialogs.questions.empty())
            f.dialogs.questions[0].onConfirm();
        ASSERT_EQ (f.dialogs.notices.size(), 1u);
        EXPECT_TRUE (f.dialogs.notices[0].second.contains ("is read-only")) << f.dialogs.notices[0].second;
        EXPECT_EQ (existing.loadFileAsString(), "mine");
        EXPECT_TRUE (f.processor.presetDirty.load());
    }
}

// The header and the questions show a name without its control and bidirectional format
// characters (line and tab controls as one space); the sound keeps the name as it came.
TEST (PresetActions, ANamesControlCharactersAreNotShown)
{
    struct Case
    {
        juce::String stored, shown;
    };
    const Case cases[] = {
        { "Warm Bass", "Warm Bass" },
        { "Warm\tBass", "Warm Bass" },
        { "Warm\r\n\tBass", "Warm Bass" },
        { "Warm\n\x01\nBass", "Warm Bass" },
        { juce::String ("Acid") + juce::String::charToString (0x1b) + "[31m", "Acid[31m" },
        { "Sub" + juce::String::charToString (0x7f) + juce::String::charToString (0x9b) + juce::String::charToString (0x85) + "2",
          "Sub 2" },
        { "Line" + juce::String::charToString (0x2028) + "Two", "Line Two" },
        { juce::String::charToString (0x07), "" },
        // Line ends at either end leave no space behind: a name of nothing else is empty.
        { "\tWarm Bass\r\n", "Warm Bass" },
        { "\r\n\t", "" },
        // Bidirectional overrides, isolates and marks reorder or box what follows them.
        { "Acid" + juce::String::charToString (0x202e) + "Bass" + juce::String::charToString (0x202c), "AcidBass" },
        { juce::String::charToString (0x2067) + "Dub" + juce::String::charToString (0x2069) + juce::String::charToString (0x200f)
              + juce::String::charToString (0x061c),
          "Dub" },
        // What merely lies near those ranges is drawn: a no-break space, an em dash, a middle dot, per mille.
        { juce::String (juce::CharPointer_UTF8 ("A\xc2\xa0\xe2\x80\x94 B\xc2\xb7""C\xe2\x80\xb0")),
          juce::String (juce::CharPointer_UTF8 ("A\xc2\xa0\xe2\x80\x94 B\xc2\xb7""C\xe2\x80\xb0")) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.stored.quoted());
        EXPECT_EQ (quarlow::ui::displayableName (c.stored), c.shown);

        PresetFixture f;
        f.processor.setPresetNameAndSource (c.stored, "factory:warm_bass.xml");
        f.makeDirty();
        EXPECT_EQ (f.actions->presetDisplay().name, c.shown.isEmpty() ? "Warm Bass *" : c.shown + " *");
        f.actions->requestPresetReplacement ([] {});
        ASSERT_EQ (f.dialogs.questions.size(), 1u);
        EXPECT_EQ (f.dialogs.questions[0].config.message,
                   "Unsaved changes to \"" + (c.shown.isEmpty() ? juce::String ("current preset") : c.shown) + "\" will be lost.");
        EXPECT_EQ (f.processor.getPresetName(), c.stored);
    }
}

TEST (PresetActions, UnsavedChangesAreConfirmedBeforeAReplacement)
{
    PresetFixture f;
    int proceeded = 0;
    f.actions->requestPresetReplacement ([&] { ++proceeded; });
    EXPECT_EQ (proceeded, 1); // clean: at once

    f.makeDirty();
    f.actions->requestPresetReplacement ([&] { ++proceeded; });
    ASSERT_EQ (f.dialogs.questions.size(), 1u);
    auto config = f.dialogs.questions[0].config;
    EXPECT_EQ (config.title, "Unsaved changes");
    EXPECT_EQ (config.message, "Unsaved changes to \"Warm Bass\" will be lost.");
    EXPECT_EQ (config.confirmLabel, "Discard");
    EXPECT_EQ (config.alternativeLabel, "Save As");
    EXPECT_EQ (config.checkboxText, "Don't show again");
    EXPECT_FALSE (config.checkboxInitiallyOn);

    config.onCheckboxResult (false);
    EXPECT_FALSE (f.suppressed);
    config.onCheckboxResult (true);
    f.dialogs.questions[0].onConfirm();
    EXPECT_TRUE (f.suppressed);
    EXPECT_EQ (proceeded, 2);
    f.actions->requestPresetReplacement ([&] { ++proceeded; });
    EXPECT_EQ (proceeded, 3); // "Don't show again"

    // Unnamed; "Save As" saves, then the load goes on.
    PresetFixture g;
    g.processor.setPresetName ({});
    g.makeDirty();
    g.actions->requestPresetReplacement ([&] { ++proceeded; });
    EXPECT_EQ (g.dialogs.questions.at (0).config.message, "Unsaved changes to \"current preset\" will be lost.");
    g.dialogs.questions[0].onAlternative();
    g.dialogs.prompts.at (0).onAccept ("Kept");
    EXPECT_EQ (proceeded, 4);
    EXPECT_TRUE (g.userFile ("Kept.xml").existsAsFile());

    // The editor closed before the answer came: nothing runs.
    PresetFixture h;
    h.makeDirty();
    h.actions->requestPresetReplacement ([&] { ++proceeded; });
    auto late = h.dialogs.questions.at (0);
    h.actions.reset();
    late.onConfirm();
    late.onAlternative();
    EXPECT_EQ (proceeded, 4);
}

TEST (PresetActions, LoadingByPositionAndFromFiles)
{
    PresetFixture f;
    f.processor.setPresetNameAndSource ("x", "");

    f.actions->loadPresetByIndex (0); // limited to the first
    EXPECT_NEAR (plainValue (f.processor, "filterCutoff"), 333.0f, 0.5f);
    EXPECT_EQ (f.processor.getPresetSource(), "factory:warm_bass.xml");
    EXPECT_EQ (f.actions->presetDisplay().name, "Warm Bass");
    EXPECT_EQ (f.actions->presetDisplay().count, 3);

    // Not embedded: no name, the same sound, the dirty flag cleared with the name, and a word why.
    f.makeDirty();
    f.dialogs.toasts.clear();
    f.actions->loadPresetByIndex (2);
    ASSERT_EQ (f.dialogs.questions.size(), 1u);
    f.dialogs.questions[0].onConfirm();
    ASSERT_EQ (f.dialogs.toasts.size(), 1u);
    EXPECT_EQ (f.dialogs.toasts[0], std::make_pair (juce::String ("This preset file is unavailable."), Tone::warning));
    EXPECT_EQ (f.processor.getPresetName(), "");
    EXPECT_NEAR (plainValue (f.processor, "filterReso"), 0.61f, 1.0e-3f);
    EXPECT_EQ (f.actions->presetDisplay().position, 2);
    EXPECT_EQ (f.actions->presetDisplay().name, "Gone");

    f.actions->loadPresetByIndex (99);
    EXPECT_EQ (f.actions->getNavigatorIndex(), 3);
    EXPECT_EQ (f.processor.getPresetSource(), "factory:init_clean.xml");

    // Files that are no sound of this synth change nothing and say so.
    f.userFile ("").createDirectory();
    std::string big (2 * 1024 * 1024, ' ');
    big.insert (0, f.processor.createPresetXml()->toString().toStdString());
    struct Bad
    {
        const char* name;
        std::string content;
        const char* told;
    };
    const Bad bad[] = {
        { "foo.xml", "<foo/>", "Not a Quarlow preset" },
        { "other synth.xml", R"(<PARAMS><PARAM id="osc_wave" value="2"/><PARAM id="lpf_freq" value="800"/></PARAMS>)", "Not a Quarlow preset" },
        { "garbage.xml", "\x01\x02 not xml <", "Could not read preset file" },
        { "big.xml", big, "Could not read preset file" },
    };
    f.makeDirty();
    for (const auto& [name, content, told] : bad)
    {
        SCOPED_TRACE (name);
        const auto file = f.userFile (name);
        file.replaceWithText (content);
        f.dialogs.toasts.clear();
        f.actions->readPresetFile (file);
        ASSERT_EQ (f.dialogs.toasts.size(), 1u);
        EXPECT_EQ (f.dialogs.toasts[0], std::make_pair (juce::String (told), Tone::warning));
        EXPECT_EQ (f.processor.getPresetSource(), "factory:init_clean.xml");
        EXPECT_TRUE (f.processor.presetDirty.load());
    }

    // A named pipe is no preset file: opening it would wait for a writer for ever.
    const auto pipe = f.userFile ("pipe.xml");
    ASSERT_EQ (::mkfifo (pipe.getFullPathName().toRawUTF8(), 0600), 0);
    f.dialogs.toasts.clear();
    f.actions->readPresetFile (pipe);
    ASSERT_EQ (f.dialogs.toasts.size(), 1u);
    EXPECT_EQ (f.dialogs.toasts[0].first, "Could not read preset file");
    EXPECT_EQ (f.processor.getPresetSource(), "factory:init_clean.xml");

    // A file without a display name loads under its file name; the position stays.
    auto xml = f.processor.createPresetXml();
    setPlain (f.processor, "filterCutoff", 5000.0f);
    const auto plain = f.userFile ("No Name.xml");
    plain.replaceWithText (xml->toString());
    f.actions->readPresetFile (plain);
    EXPECT_EQ (f.processor.getPresetName(), "No Name");
    EXPECT_EQ (f.processor.getPresetSource(), "user:" + plain.getFullPathName());
    EXPECT_NE (plainValue (f.processor, "filterCutoff"), 5000.0f);
    EXPECT_EQ (f.actions->getNavigatorIndex(), 3);

    // Through the chooser, after the replacement check.
    f.actions->loadPresetFromFile();
    ASSERT_TRUE (f.dialogs.chooser != nullptr);
    f.dialogs.chooser (juce::File());
    EXPECT_EQ (f.processor.getPresetName(), "No Name");
}

TEST (PresetActions, APresetFileWithABlankNameShowsUnderItsFileName)
{
    // Written by hand or by another tool: the header named the factory preset the navigator last
    // stood on, a preset other than the sound playing.
    for (const char* attributes : { "displayName=\"\"", "displayName=\"   \"" })
    {
        SCOPED_TRACE (attributes);
        PresetFixture f;
        f.userFile ("").createDirectory();
        const auto file = quarlow::test::TemporaryFolder::writePresetIn (f.userFile (""), "Dusk Pad.xml", attributes);
        f.actions->readPresetFile (file);
        EXPECT_EQ (f.processor.getPresetSource(), "user:" + file.getFullPathName());
        EXPECT_EQ (f.actions->presetDisplay().name, "Dusk Pad");

        f.processor.setPresetNameAndSource ("Warm Bass", "factory:warm_bass.xml");
        f.actions->onBrowserPresetLoaded (file.getFullPathName());
        EXPECT_EQ (f.actions->presetDisplay().name, "Dusk Pad");
    }
}

TEST (PresetActions, BrowserKeysAreFilesOnlyWhenAbsolute)
{
    PresetFixture f;
    const auto previous = juce::File::getCurrentWorkingDirectory();
    f.home.folder.setAsCurrentWorkingDirectory();
    f.home.folder.getChildFile ("init_clean.xml").replaceWithText ("<PARAMS displayName=\"impostor\"/>");

    f.actions->onBrowserPresetLoaded ("init_clean.xml");
    EXPECT_EQ (f.processor.getPresetSource(), "factory:init_clean.xml");
    EXPECT_EQ (f.processor.getPresetName(), "init clean");
    EXPECT_EQ (f.actions->getNavigatorIndex(), 3);

    const auto user = f.home.folder.getChildFile ("user.xml");
    user.replaceWithText ("<PARAMS displayName=\"Mine\"/>");
    f.actions->onBrowserPresetLoaded (user.getFullPathName());
    EXPECT_EQ (f.processor.getPresetSource(), "user:" + user.getFullPathName());
    EXPECT_EQ (f.processor.getPresetName(), "Mine");
    EXPECT_EQ (f.actions->getNavigatorIndex(), 3);
    previous.setAsCurrentWorkingDirectory();
}

// "Load init preset..." asks before it replaces a clean sound; an edited sound has more to lose
// (its edits and their undo history), and must not be replaced unasked once the unsaved-changes
// warning is turned off.
TEST (PresetActions, LoadInitAsksBeforeReplacingAnEditedSoundWhenTheUnsavedWarningIsOff)
{
    PresetFixture f;
    f.suppressed = true; // "Don't show again" ticked earlier
    f.makeDirty();
    f.actions->confirmLoadInitPreset();
    EXPECT_EQ (f.dialogs.questions.size(), 1u);
    EXPECT_EQ (f.processor.getPresetSource(), "factory:warm_bass.xml");
    EXPECT_NEAR (plainValue (f.processor, "filterReso"), 0.61f, 1.0e-3f);
}

struct MenuItemView
{
    juce::String text;
    bool enabled;
    bool separator;
    bool header;
    std::function<void()> action;
    std::unique_ptr<juce::PopupMenu> sub;
};

std::vector<MenuItemView> itemViewsOf (const juce::PopupMenu& menu)
{
    std::vector<MenuItemView> items;
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back ({ item.text, item.isEnabled, item.isSeparator, item.isSectionHeader, item.action,
                           item.subMenu != nullptr ? std::make_unique<juce::PopupMenu> (*item.subMenu) : nullptr });
    }
    return items;
}

juce::String describe (const juce::PopupMenu& menu)
{
    juce::StringArray lines;
    for (const auto& item : itemViewsOf (menu))
        lines.add (item.separator ? "--" : (item.header ? "#" : "") + item.text + (item.enabled ? "" : " (off)")
                                               + (item.sub != nullptr ? " [" + describe (*item.sub) + "]" : ""));
    return lines.joinIntoString ("|");
}

TEST (PresetActions, MenusOfferTheirActions)
{
    PresetFixture f;
    int opened = 0;
    f.actions->openMatrix = [&] { ++opened; };
    EXPECT_EQ (describe (f.actions->buildGlobalMenu (true)),
               catalogue_test::utf8 ("Undo (off)|Redo (off)|--|Matrix open (off)|Help|--|Settings\xe2\x80\xa6"));
    auto global = itemViewsOf (f.actions->buildGlobalMenu (false));
    EXPECT_EQ (global[3].text, "Open matrix");
    global[3].action();
    EXPECT_EQ (opened, 1);

    EXPECT_EQ (describe (f.actions->buildCompareMenu()), "Capture A|Capture B|Recall A|Recall B|Morph A to B [25%|50%|75%]");
    EXPECT_EQ (describe (f.actions->buildManageMenu()),
               "Browse presets|Load init preset...|Randomise [#Undoable changes|Oscillators|Filter|Drive|Movement|Full preset]|--|"
               "Save preset|Save preset as...|Load preset from file...|--|Reveal user preset folder");

    // Randomise from the menu, then undo it from the global menu: the display follows both.
    const float cutoff = plainValue (f.processor, "filterCutoff");
    auto manage = itemViewsOf (f.actions->buildManageMenu());
    itemViewsOf (*manage[2].sub)[2].action(); // Filter
    EXPECT_NE (plainValue (f.processor, "filterCutoff"), cutoff);
    const int displays = f.displays;
    itemViewsOf (f.actions->buildGlobalMenu (false))[0].action();
    EXPECT_NEAR (plainValue (f.processor, "filterCutoff"), cutoff, 0.5f);
    EXPECT_EQ (f.displays, displays + 1);
    itemViewsOf (f.actions->buildGlobalMenu (false))[0].action(); // nothing to undo
    EXPECT_EQ (f.displays, displays + 1);

    // Load init: a clean sound asks its own question first.
    f.processor.setPresetNameAndSource ("Warm Bass", "factory:warm_bass.xml");
    itemViewsOf (f.actions->buildManageMenu())[1].action();
    ASSERT_EQ (f.dialogs.questions.size(), 1u);
    EXPECT_EQ (f.dialogs.questions[0].config.title, "Load init preset?");
    EXPECT_EQ (f.dialogs.questions[0].config.confirmLabel, "Load Init");
    f.dialogs.questions[0].onConfirm();
    EXPECT_EQ (f.processor.getPresetSource(), "factory:init_clean.xml");
}
} // namespace

namespace
{
// A preset file of the fixture's sound under a name, as a save writes it: in the user folder
// unless another folder is given.
juce::File writeUserPreset (PresetFixture& f, const juce::String& fileName, const juce::String& displayName,
                            juce::File folder = {})
{
    if (folder == juce::File())
        folder = f.userFile ("");
    folder.createDirectory();
    auto xml = f.processor.createPresetXml();
    xml->setAttribute ("displayName", displayName);
    const auto file = folder.getChildFile (fileName);
    EXPECT_TRUE (xml->writeTo (file));
    return file;
}
} // namespace

// A user preset stands in the user list, numbered as the browser lists it, and the arrows step
// through that list (passing over a file that holds no sound), not through the factory sounds.
TEST (PresetActions, AUserPresetsPlaceAndStepsAreThoseOfTheUserList)
{
    PresetFixture f;
    const auto bass = writeUserPreset (f, "bass.xml", "Flow Test Bass");
    writeUserPreset (f, "lead.xml", "alpha Lead");
    writeUserPreset (f, "pad.xml", "Zed Pad");
    f.userFile ("broken.xml").replaceWithText ("not a sound"); // listed as "broken", not loadable
    // Browser order, natural and without case: alpha Lead, broken, Flow Test Bass, Zed Pad.

    f.actions->readPresetFile (bass);
    auto display = f.actions->presetDisplay();
    EXPECT_EQ (display.list, "USER");
    EXPECT_EQ (display.position, 3);
    EXPECT_EQ (display.count, 4);
    EXPECT_TRUE (display.canStep);

    struct Step
    {
        int delta;
        const char* name; // the sound afterwards
        int position;
    };
    const Step steps[] = {
        { 1, "Zed Pad", 4 },    { 1, "Zed Pad", 4 }, // the end of the list: the same preset again
        { -1, "Flow Test Bass", 3 }, { -1, "alpha Lead", 1 }, // over the broken file
        { -1, "alpha Lead", 1 },
    };
    for (const auto& step : steps)
    {
        f.makeDirty();
        f.actions->stepPreset (step.delta);
        ASSERT_FALSE (f.dialogs.questions.empty());
        f.dialogs.questions.back().onConfirm(); // edited: asked first, also at an end
        EXPECT_FALSE (f.processor.presetDirty.load());
        EXPECT_EQ (f.processor.getPresetName(), step.name) << step.delta;
        EXPECT_TRUE (f.processor.getPresetSource().startsWith ("user:"));
        EXPECT_EQ (f.actions->presetDisplay().position, step.position) << step.name;
    }
    EXPECT_EQ (f.dialogs.questions.size(), std::size (steps));

    // Refused, the question leaves the edited sound as it is.
    f.makeDirty();
    f.actions->stepPreset (1);
    EXPECT_EQ (f.processor.getPresetName(), "alpha Lead");
    EXPECT_TRUE (f.processor.presetDirty.load());

    // A file read from elsewhere has no number and no list to step through.
    const auto elsewhere = writeUserPreset (f, "mine.xml", "Mine", f.home.folder);
    f.actions->readPresetFile (elsewhere);
    display = f.actions->presetDisplay();
    EXPECT_EQ (display.list, "USER");
    EXPECT_EQ (display.position, 0);
    EXPECT_FALSE (display.canStep);
    f.actions->stepPreset (1);
    EXPECT_EQ (f.processor.getPresetName(), "Mine");

    // A factory preset is back in the factory list, where it was.
    f.actions->loadPresetByIndex (3);
    display = f.actions->presetDisplay();
    EXPECT_EQ (display.list, "");
    EXPECT_EQ (display.position, 3);
    EXPECT_EQ (display.count, 3);
    f.actions->stepPreset (-1); // "Gone" is not embedded: the name goes, the place stays
    EXPECT_EQ (f.actions->presetDisplay().position, 2);
}

// The header's place of a user preset in a folder too large for one slice: no number and no
// arrows at first but how far the folder is read, shown again at each further per cent, then, on
// the frames the test gives, the place of the browser's order, shown through onDisplayChanged;
// each file is read once.
TEST (PresetActions, AUserPresetsPlaceInALargeFolderFillsInWhenTheSlicedScanEnds)
{
    PresetFixture f;
    double now = 0.0;
    tessik::widgets::FrameClock clock ([&now] { return now; });
    f.actions = std::make_unique<PresetActions> (f.processor, f.workflow, *f.catalogue, f.dialogs, f.resources.lookup(), clock);
    std::vector<PresetActions::Display> shown;
    f.actions->onDisplayChanged = [&] { shown.push_back (f.actions->presetDisplay()); };
    constexpr int count = 300;
    const auto folder = quarlow::test::writeSoundPresets (WorkflowActions::userPresetFolder(), *f.processor.createPresetXml(), count);
    auto& files = quarlow::ui::views::UserPresetFileCache::shared();
    const auto readBefore = files.filesReadSoFar();

    f.actions->readPresetFile (folder.getChildFile ("p150.xml"));
    ASSERT_EQ (shown.size(), 1u);
    EXPECT_EQ (shown[0].list, "USER");
    EXPECT_EQ (shown[0].position, 0);
    EXPECT_FALSE (shown[0].canStep);
    EXPECT_LT (files.filesReadSoFar() - readBefore, count / 2);
    f.actions->stepPreset (1); // no list to step through yet
    EXPECT_EQ (f.processor.getPresetName(), "Preset 150");

    const auto deadline = juce::Time::getMillisecondCounter() + 60000;
    while (! shown.back().canStep && juce::Time::getMillisecondCounter() < deadline)
    {
        now += 1000.0 / 60.0;
        clock.frame();
    }
    ASSERT_GE (shown.size(), 3u); // the first display, at least one further per cent, the place
    int lastPercent = -1;
    for (size_t i = 0; i + 1 < shown.size(); ++i)
    {
        SCOPED_TRACE (i);
        EXPECT_EQ (shown[i].list, "USER");
        EXPECT_EQ (shown[i].position, 0);
        EXPECT_FALSE (shown[i].canStep);
        ASSERT_TRUE (shown[i].progress.startsWith ("READING ") && shown[i].progress.endsWith ("%")) << shown[i].progress;
        const int percent = shown[i].progress.fromFirstOccurrenceOf (" ", false, false).getIntValue();
        EXPECT_GT (percent, lastPercent);
        EXPECT_LT (percent, 100);
        lastPercent = percent;
    }
    const auto& place = shown.back();
    EXPECT_EQ (place.list, "USER");
    EXPECT_EQ (place.position, 151); // natural order: Preset 0, 1, 2, ... 10, ... 150
    EXPECT_EQ (place.count, count);
    EXPECT_TRUE (place.progress.isEmpty());
    EXPECT_EQ (files.filesReadSoFar() - readBefore, count);

    // The list's end does not start another scan; the next frames show nothing more.
    const auto displays = shown.size();
    for (int i = 0; i < 5; ++i)
    {
        now += 1000.0 / 60.0;
        clock.frame();
    }
    EXPECT_EQ (shown.size(), displays);

    f.actions->stepPreset (1);
    EXPECT_EQ (f.processor.getPresetName(), "Preset 151");
    EXPECT_EQ (shown.back().position, 152);
    EXPECT_EQ (files.filesReadSoFar() - readBefore, count);
}

// The arrows step through the list as last scanned, which a change of the folder renews: a file
// added since is stepped to, one removed passed over. A file removed while a large folder is read
// again is still in the list the arrows step through: the step says it could not read it, as any
// load that fails, and once that read has ended steps over it.
TEST (PresetActions, TheArrowsFollowFilesAddedOrRemovedSinceTheListWasMade)
{
    PresetFixture f;
    double now = 0.0;
    tessik::widgets::FrameClock clock ([&now] { return now; });
    f.actions = std::make_unique<PresetActions> (f.processor, f.workflow, *f.catalogue, f.dialogs, f.resources.lookup(), clock);
    const auto frames = [&] (const std::function<bool()>& until)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + 60000;
        while (! until() && juce::Time::getMillisecondCounter() < deadline)
        {
            now += 1000.0 / 60.0;
            clock.frame();
        }
        return until();
    };

    // A small folder is read again at the press.
    const auto a = writeUserPreset (f, "a.xml", "A");
    writeUserPreset (f, "c.xml", "C");
    f.actions->readPresetFile (a);
    EXPECT_EQ (f.actions->presetDisplay().count, 2);
    writeUserPreset (f, "b.xml", "B");
    f.actions->stepPreset (1);
    EXPECT_EQ (f.processor.getPresetName(), "B");
    EXPECT_EQ (f.actions->presetDisplay().position, 2);
    EXPECT_EQ (f.actions->presetDisplay().count, 3);
    ASSERT_TRUE (f.userFile ("c.xml").deleteFile());
    f.actions->stepPreset (1); // the end of the list now: B again
    EXPECT_EQ (f.processor.getPresetName(), "B");
    EXPECT_EQ (f.actions->presetDisplay().count, 2);
    EXPECT_TRUE (f.dialogs.toasts.empty());

    // A large one over the following frames.
    for (const char* name : { "a.xml", "b.xml" })
        ASSERT_TRUE (f.userFile (name).deleteFile());
    constexpr int count = 300;
    const auto folder = quarlow::test::writeSoundPresets (WorkflowActions::userPresetFolder(), *f.processor.createPresetXml(), count);
    f.actions->readPresetFile (folder.getChildFile ("p150.xml"));
    ASSERT_TRUE (frames ([&] { return f.actions->presetDisplay().canStep; }));

    // Files no scan has read yet, so that the next one takes frames; and the next preset gone.
    auto xml = f.processor.createPresetXml();
    for (int i = 0; i < count; ++i)
    {
        xml->setAttribute ("displayName", "Preset " + juce::String (1000 + i));
        ASSERT_TRUE (xml->writeTo (folder.getChildFile ("q" + juce::String (i) + ".xml")));
    }
    ASSERT_TRUE (folder.getChildFile ("p151.xml").deleteFile());
    f.actions->stepPreset (1);
    ASSERT_EQ (f.dialogs.toasts.size(), 1u);
    EXPECT_EQ (f.dialogs.toasts[0].first, "Could not read preset file");
    EXPECT_EQ (f.processor.getPresetName(), "Preset 150");
    const auto display = f.actions->presetDisplay(); // the list it has, while the new one is read
    EXPECT_EQ (display.position, 151);
    EXPECT_EQ (display.count, count);
    EXPECT_TRUE (display.progress.isEmpty());

    ASSERT_TRUE (frames ([&] { return f.actions->presetDisplay().count == 2 * count - 1; }));
    EXPECT_EQ (f.actions->presetDisplay().position, 151);
    f.actions->stepPreset (1);
    EXPECT_EQ (f.processor.getPresetName(), "Preset 152");
    EXPECT_EQ (f.dialogs.toasts.size(), 1u);
}
