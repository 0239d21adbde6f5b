// The 365 parameters as a host sees them through the loaded module: stable ids, flags and ranges,
// values and texts, cookies, and host automation.
#include "HostQueries.h"
#include "ModulePlugin.h"
#include "ParameterIdsForTests.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>

using namespace quarlow::clap_test;

namespace
{
// Every test starts with an initialised but inactive plug-in and a snapshot of its parameter
// infos. The vector keeps the host's index order and the map gives access by id. Tests that
// process audio call start themselves.
struct ClapParams : public testing::Test, public ModulePlugin
{
    void SetUp() override
    {
        // A fatal failure here keeps the test body from running on an empty parameter list.
        ASSERT_TRUE (plugin.init());
        infos = parameterInfos (plugin);
        for (const auto& info : infos)
            byId[info.id] = info;
    }

    // Looks a parameter up by its string id, through the hash. The reference stays valid because
    // the map is not changed after SetUp. An unknown id throws, where operator[] would quietly add
    // an empty info.
    const clap_param_info_t& info (const char* parameterId)
    {
        const auto found = byId.find (expectedClapId (parameterId));
        if (found == byId.end())
            throw std::runtime_error (std::string ("no parameter ") + parameterId);
        return found->second;
    }

    std::string text (clap_id id, double value, std::uint32_t capacity = 256)
    {
        // Filled with question marks instead of zeros, so the terminator has to come from the
        // plug-in and is not there by accident.
        std::vector<char> buffer (capacity, '?');
        // An EXPECT because ASSERT needs a function that returns void.
        EXPECT_TRUE (plugin.params->value_to_text (plugin.plugin, id, value, buffer.data(), capacity));
        return buffer.data();
    }

    std::vector<clap_param_info_t> infos;
    std::map<clap_id, clap_param_info_t> byId;
};
} // namespace

// Fixed numbers pin the test helper that the other tests use for their ids. The hash multiplies by
// 31 and adds the next character: for "abc", 97 * 31 + 98 = 3105, then 3105 * 31 + 99 = 96354.
TEST (ClapParamIds, AreTheStringHashOfTheParameterId)
{
    EXPECT_EQ (expectedClapId ("abc"), 96354u);
    EXPECT_EQ (expectedClapId ("filterCutoff"), 1676421509u);
}

TEST_F (ClapParams, ThreeHundredSixtyFiveParametersWithStableDistinctIds)
{
    ASSERT_EQ (infos.size(), 365u);
    // Two parameters with the same id would share one map entry, so a smaller map than vector
    // means a clash.
    EXPECT_EQ (byId.size(), 365u);
    for (const char* id : { "filterCutoff", "osc1Wave", "osc2DetuneHz", "reverbMix", "mod8Target8Depth", "macro4Value", "performMode" })
        EXPECT_NO_THROW (info (id)) << id;

    // Another instance lists the same ids in the same order.
    TestHost otherHost;
    PluginUnderTest other (scope.factory(), otherHost);
    ASSERT_TRUE (other.init());
    for (std::uint32_t i = 0; i < infos.size(); ++i)
    {
        clap_param_info_t otherInfo {};
        ASSERT_TRUE (other.params->get_info (other.plugin, i, &otherInfo));
        EXPECT_EQ (otherInfo.id, infos[i].id) << i;
        EXPECT_STREQ (otherInfo.name, infos[i].name) << i;
    }
}

TEST_F (ClapParams, InfoCarriesFlagsRangesAndDefaults)
{
    struct Row
    {
        const char* id;
        std::uint32_t flags;
        double min, max;
    };
    // A switch is stepped. The waves and the oscillator relation have whole-number limits but no
    // stepped flag, so values in between are legal for them.
    const Row rows[] = {
        { "filterEnabled", CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED, 0.0, 1.0 },
        { "osc1Wave", CLAP_PARAM_IS_AUTOMATABLE, 0.0, 9.0 },
        { "subWave", CLAP_PARAM_IS_AUTOMATABLE, 0.0, 9.0 },
        { "oscRelation", CLAP_PARAM_IS_AUTOMATABLE, 0.0, 2.0 },
    };
    for (const auto& row : rows)
    {
        const auto& i = info (row.id);
        EXPECT_EQ (i.flags, row.flags) << row.id;
        EXPECT_EQ (i.min_value, row.min) << row.id;
        EXPECT_EQ (i.max_value, row.max) << row.id;
    }

    std::set<void*> cookies;
    for (const auto& i : infos)
    {
        // Masks out the two allowed flags; anything left over, such as a hidden or read-only flag,
        // fails.
        EXPECT_EQ ((i.flags & ~(CLAP_PARAM_IS_AUTOMATABLE | CLAP_PARAM_IS_STEPPED)), 0u) << i.name;
        EXPECT_STREQ (i.module, "");
        EXPECT_GT (std::strlen (i.name), 0u);
        EXPECT_LT (i.min_value, i.max_value) << i.name;
        EXPECT_GE (i.default_value, i.min_value) << i.name;
        EXPECT_LE (i.default_value, i.max_value) << i.name;
        const double value = plugin.paramValue (i.id);
        EXPECT_GE (value, i.min_value) << i.name;
        EXPECT_LE (value, i.max_value) << i.name;
        EXPECT_NE (i.cookie, nullptr);
        cookies.insert (i.cookie);
    }
    // A set drops duplicates, so equal sizes prove that no two parameters share a cookie.
    EXPECT_EQ (cookies.size(), infos.size());

    const auto& cutoff = info ("filterCutoff");
    EXPECT_GT (cutoff.max_value, 1000.0); // plain units: hertz
}

TEST_F (ClapParams, TextsRoundTripThroughValues)
{
    for (const auto& i : infos)
        for (const double fraction : { 0.0, 0.37, 1.0 })
        {
            // Takes both ends and a point inside the range: with limits 0 and 9, the fraction 0.37
            // gives 3.33.
            const double value = i.min_value + fraction * (i.max_value - i.min_value);
            // The shown text may be rounded, so the parsed number need not equal the value. What
            // must hold is that showing the parsed number gives the same text again.
            const auto shown = text (i.id, value);
            ASSERT_FALSE (shown.empty()) << i.name;
            // Starts as NaN, so a call that answers true without writing a value fails both range
            // checks.
            double parsed = std::nan ("");
            ASSERT_TRUE (plugin.params->text_to_value (plugin.plugin, i.id, shown.c_str(), &parsed)) << i.name << " " << shown;
            EXPECT_GE (parsed, i.min_value) << i.name;
            EXPECT_LE (parsed, i.max_value) << i.name;
            // The text of the parsed value is the text that was parsed.
            EXPECT_EQ (text (i.id, parsed), shown) << i.name << " at " << value;
        }
}

TEST_F (ClapParams, TextNeedsANumberAndFitsTheBuffer)
{
    const auto id = info ("filterCutoff").id;
    const auto full = text (id, 1234.0);
    ASSERT_GT (full.size(), 2u);
    char buffer[32] {};
    EXPECT_FALSE (plugin.params->value_to_text (plugin.plugin, id, std::nan (""), buffer, sizeof (buffer)));
    EXPECT_FALSE (plugin.params->value_to_text (plugin.plugin, id, std::numeric_limits<double>::infinity(), buffer, sizeof (buffer)));

    // A capacity of 2 leaves one character and the terminator. The call still answers true with
    // the text cut short, and the prefilled letters show that both bytes were written.
    char small[2] = { 'x', 'x' };
    ASSERT_TRUE (plugin.params->value_to_text (plugin.plugin, id, 1234.0, small, 2));
    EXPECT_EQ (small[0], full[0]);
    EXPECT_EQ (small[1], '\0');
}

// A host's typed text that holds no value for the parameter (no number, no choice or switch
// name) is refused and the value stays; a text that holds one reads as it always did.
TEST_F (ClapParams, TextWithoutAValueIsRefused)
{
    struct Row
    {
        const char* parameterId;
        const char* text;
        double expected; // NaN: refused
    };
    const double refused = std::nan ("");
    // Numbers beyond the range are accepted and clamped: "0" becomes 20 for the cutoff, "1e999"
    // becomes 20000 and "99" becomes the last filter model, 3. Choices are found by name with
    // surrounding spaces ignored, or by index. A switch takes words in either case, and "-1"
    // counts as on.
    const Row rows[] = {
        { "filterCutoff", "abc", refused },   { "filterCutoff", "", refused },       { "filterCutoff", "  ", refused },
        { "filterCutoff", "-", refused },     { "filterCutoff", "kHz", refused },    { "filterCutoff", "inf", refused },
        { "filterCutoff", "1.2 kHz", 1200.0 }, { "filterCutoff", "500", 500.0 },     { "filterCutoff", "0", 20.0 },
        { "filterCutoff", "1e999", 20000.0 }, { "outputGain", "x-3", -3.0 },         { "filterReso", "50 %", 0.5 },
        { "filterModel", "abc", refused },    { "filterModel", "", refused },        { "filterModel", "x2", refused },
        { "filterModel", " Diode ", 1.0 },    { "filterModel", "2", 2.0 },           { "filterModel", "99", 3.0 },
        { "filterEnabled", "abc", refused },  { "filterEnabled", "", refused },      { "filterEnabled", "yes", refused },
        { "filterEnabled", "on", 1.0 },       { "filterEnabled", "OFF", 0.0 },       { "filterEnabled", "no", 0.0 },
        { "filterEnabled", "true", 1.0 },     { "filterEnabled", "0", 0.0 },         { "filterEnabled", "-1", 1.0 },
    };
    for (const auto& row : rows)
    {
        const auto id = info (row.parameterId).id;
        // A marker outside the expected results: if it is still there after a refusal, the plug-in
        // left the caller's value alone.
        double parsed = -123.0;
        const bool taken = plugin.params->text_to_value (plugin.plugin, id, row.text, &parsed);
        if (std::isnan (row.expected))
        {
            EXPECT_FALSE (taken) << row.parameterId << " \"" << row.text << "\"";
            EXPECT_EQ (parsed, -123.0) << row.parameterId << " \"" << row.text << "\"";
        }
        else
        {
            ASSERT_TRUE (taken) << row.parameterId << " \"" << row.text << "\"";
            // The tolerance is relative with a small fixed part, 0.12 for 1200 and one millionth
            // for 0, where a purely relative one would allow no error at all.
            EXPECT_NEAR (parsed, row.expected, std::abs (row.expected) * 1.0e-4 + 1.0e-6) << row.parameterId << " \"" << row.text << "\"";
        }
    }
}

// Host text is bytes. One that is not valid UTF-8 is refused before it reaches a parser: a
// sequence cut off by the terminator made the framework's string read past the end.
TEST_F (ClapParams, TextThatIsNotUtf8IsRefused)
{
    // Covers sequences cut short after a lead byte, bytes that UTF-8 does not use and a stray
    // continuation byte. Some begin with a good number, so a parser that stops after the digits
    // would wrongly accept them.
    const char* const malformed[] { "\xc3", "12\xc3", "250 m\xc3", "\xe2\x88", "\xff\xfe\xfd", "3\x80 s" };
    for (const auto& i : infos)
        for (const auto* text : malformed)
        {
            double parsed = -123.0;
            EXPECT_FALSE (plugin.params->text_to_value (plugin.plugin, i.id, text, &parsed)) << i.name;
            EXPECT_EQ (parsed, -123.0) << i.name;
        }
}

TEST_F (ClapParams, CookiesReachTheSameParameterAsIdsAndBadOnesAreNotTrusted)
{
    plugin.start();
    const auto& gain = info ("outputGain");
    const auto& cutoff = info ("filterCutoff");
    // Kept to show at the end that the row carrying the cutoff's cookie did not move the cutoff.
    const double cutoffBefore = plugin.paramValue (cutoff.id);

    struct Row
    {
        const char* name;
        void* cookie;
        double value;
    };
    int bogus = 0;
    // The values differ from row to row, so an event that was ignored can't pass on the value of
    // the row before. In all rows the id decides which parameter is set, whatever the cookie
    // points to.
    const Row rows[] = {
        { "its own cookie", gain.cookie, -20.0 },
        { "no cookie", nullptr, -21.0 },
        { "another parameter's cookie", cutoff.cookie, -22.0 },
        { "a pointer that is no cookie", &bogus, -23.0 },
        { "a pointer inside a cookie", static_cast<char*> (gain.cookie) + 1, -24.0 },
    };
    for (const auto& row : rows)
    {
        InputEvents in;
        in.paramValue (0, gain.id, row.value, row.cookie);
        plugin.process (output, 16, &in);
        EXPECT_DOUBLE_EQ (plugin.paramValue (gain.id), row.value) << row.name;
    }
    EXPECT_DOUBLE_EQ (plugin.paramValue (cutoff.id), cutoffBefore);
}

TEST_F (ClapParams, HostValuesTakeEffectWithoutComingBack)
{
    plugin.start();
    const auto& cutoff = info ("filterCutoff");
    InputEvents in;
    in.gesture (CLAP_EVENT_PARAM_GESTURE_BEGIN, 0, cutoff.id)
        .paramValue (5, cutoff.id, 800.0)
        .paramValue (9, expectedClapId ("osc1Wave"), 3.0)
        .gesture (CLAP_EVENT_PARAM_GESTURE_END, 10, cutoff.id);
    OutputEvents out;
    plugin.process (output, 64, &in, &out);
    // A second block without input gives a delayed echo the chance to appear. The output list
    // gathers both blocks and must stay empty, or the host would receive its own automation back.
    plugin.process (output, 64, nullptr, &out);
    EXPECT_NEAR (plugin.paramValue (cutoff.id), 800.0, 0.5);
    EXPECT_DOUBLE_EQ (plugin.paramValue (expectedClapId ("osc1Wave")), 3.0);
    EXPECT_EQ (out.size(), 0u);
    EXPECT_EQ (host.flushRequests.load(), 0);
}

TEST_F (ClapParams, SteppedValuesAreCutToWholeNumbers)
{
    // A host that sends 0.7 for a switch means 0: it shows "off" and expects the plug-in to agree.
    plugin.start();
    const auto& toggle = info ("filterEnabled");
    ASSERT_NE (toggle.flags & CLAP_PARAM_IS_STEPPED, 0u);
    // The switch has to start at 1, so that the first row, which means 0, is a visible change.
    ASSERT_EQ (toggle.default_value, 1.0);

    struct Row
    {
        double sent, meant;
    };
    // 0.5, 0.7 and 0.999 would become 1 if they were rounded, so these rows tell cutting from
    // rounding. The text and the stored value must agree on the result.
    for (const auto& row : { Row { 0.7, 0.0 }, Row { 0.5, 0.0 }, Row { 0.999, 0.0 }, Row { 1.0, 1.0 }, Row { 1.4, 1.0 } })
    {
        EXPECT_EQ (text (toggle.id, row.sent), text (toggle.id, row.meant)) << row.sent;
        InputEvents in;
        in.paramValue (0, toggle.id, row.sent);
        plugin.process (output, 16, &in);
        EXPECT_EQ (plugin.paramValue (toggle.id), row.meant) << row.sent;
    }
}

TEST_F (ClapParams, ValuesThatAreNotNumbersAreIgnored)
{
    plugin.start();
    const auto& gain = info ("outputGain");
    const double before = plugin.paramValue (gain.id);
    // Each bad value must leave the parameter where it was, unlike a finite value out of range,
    // which is brought to the nearest limit.
    for (const double bad : { std::nan (""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        InputEvents in;
        in.paramValue (0, gain.id, bad);
        plugin.process (output, 16, &in);
        EXPECT_DOUBLE_EQ (plugin.paramValue (gain.id), before) << bad;
    }
    // Out of range is clamped.
    InputEvents in;
    in.paramValue (0, gain.id, 1.0e9);
    plugin.process (output, 16, &in);
    EXPECT_DOUBLE_EQ (plugin.paramValue (gain.id), gain.max_value);
}

TEST_F (ClapParams, AutomationInSubBlocksFollowsEveryValue)
{
    plugin.start();
    const auto& gain = info ("outputGain");
    InputEvents note;
    note.noteOn (0, 45);
    plugin.process (output, 512, &note);

    std::vector<float> peaks;
    for (int step = 0; step <= 24; ++step)
    {
        // Runs from -48 to 0 in 25 steps of 2.
        const double value = -48.0 + 2.0 * step;
        InputEvents in;
        in.paramValue (3, gain.id, value);
        float peak = 0.0f;
        // Each value is sent once, at offset 3 of the first sub-block. The eight blocks of 16 to
        // 23 frames, 156 in all, check that uneven sizes neither lose it nor undo it.
        for (std::uint32_t sub = 0; sub < 8; ++sub)
        {
            plugin.process (output, 16 + sub, sub == 0 ? &in : nullptr);
            for (std::uint32_t i = 0; i < 16 + sub; ++i)
                peak = std::max (peak, std::abs (output.left[i]));
        }
        EXPECT_DOUBLE_EQ (plugin.paramValue (gain.id), value);
        // The comparison below uses peaks[1], at -46, because the first step still comes straight
        // after the note's opening block at the earlier gain. 46 dB is a factor of about 200, so
        // asking for 30 leaves plenty of room.
        peaks.push_back (peak);
    }
    // 48 dB of gain change is plainly audible.
    EXPECT_GT (peaks.back(), 30.0f * peaks[1]);
}

TEST_F (ClapParams, FlushAppliesValuesWhetherActiveOrNot)
{
    const auto& cutoff = info ("filterCutoff");
    InputEvents in;
    in.paramValue (0, cutoff.id, 500.0);
    OutputEvents out;
    plugin.flush (&in, &out, false);
    EXPECT_NEAR (plugin.paramValue (cutoff.id), 500.0, 0.5);

    plugin.start();
    // The list is reused; without this the old 500 would be sent again along with the new value.
    in.clear();
    // A flush has no audio block, so an offset as late as 4000 must not hold the value back.
    in.paramValue (4000, cutoff.id, 700.0);
    plugin.flush (&in, &out, true);
    EXPECT_NEAR (plugin.paramValue (cutoff.id), 700.0, 0.5);
    EXPECT_EQ (out.size(), 0u);
    // An empty log confirms that both flushes came from the thread that suits the plug-in's state.
    EXPECT_TRUE (host.logLines().empty());
}
