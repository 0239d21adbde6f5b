/*
 * Checks the Matrix page as a whole: caption, inspector, rows, selection, hover and layout.
 * Parameter changes reach the page through the parameter change pump, so a test writes routes,
 * calls deliver() and then reads the page's parts. Selection, reveal and hover run through the
 * ControlRegistry that the page found as the current one when it was built. Those take effect at
 * once, without the pump.
 */
#include "MatrixTestSupport.h"
#include "UiTestSupport.h"
#include "tessik/widgets/Knob.h"
#include "tessik/widgets/ParameterChangePump.h"
#include "ui/matrix/ControlRegistry.h"
#include "ui/views/MatrixPage.h"
#include "ui/views/MatrixPageLayout.h"
#include "ui/widgets/RouteColumns.h"

#include <functional>
#include <memory>

namespace
{
using quarlow::test::ClearedMatrix;
using quarlow::test::setPlain;
using quarlow::ui::matrix::ControlRegistry;
using quarlow::ui::widgets::MatrixPage;

// LFO 1, as an index for the slots' Source parameters.
constexpr int lfo = 5;

// A page on a cleared matrix, built while its own registry is the current one.
struct PageFixture
{
    ClearedMatrix m;
    ControlRegistry registry;
    std::unique_ptr<MatrixPage> page;

    explicit PageFixture (int slotBefore = 1)
    {
        // Both calls come before the page is built: it takes up the current registry and that
        // registry's selected slot in its constructor.
        ControlRegistry::setCurrent (&registry);
        registry.setSelectedSlot (slotBefore);
        page = std::make_unique<MatrixPage> (m.processor);
        page->setSize (1336, 776);
    }
    ~PageFixture()
    {
        // Reset by hand because members are destroyed only after this body has run; without it the
        // page would still be alive when its registry is withdrawn.
        page.reset();
        ControlRegistry::withdraw (registry);
    }

    // Makes one complete route with three separate writes. Slots and targets count from 1, so
    // route (2, 1, ...) writes mod2Source, mod2Target1Dest and mod2Target1Depth. The page may
    // still show the old state until deliver().
    void route (int slot, int target, int destination, float depth, int source = lfo)
    {
        const auto n = juce::String (slot), k = juce::String (target);
        setPlain (m.processor, "mod" + n + "Source", (float) source);
        setPlain (m.processor, "mod" + n + "Target" + k + "Dest", (float) destination);
        setPlain (m.processor, "mod" + n + "Target" + k + "Depth", depth);
    }
    void deliver() { tessik::widgets::parameter_change_pump::deliverPending(); }
};

TEST (MatrixPage, CaptionCountsRoutesAndSwapsEmptyStateForInspector)
{
    struct Case
    {
        const char* name;
        std::function<void (PageFixture&)> setUp;
        const char* caption;
        bool inspectorShown;
    };
    const std::vector<Case> cases {
        { "none", [] (PageFixture&) {}, "0 ACTIVE ROUTES", false },
        { "one", [] (PageFixture& f) { f.route (2, 1, f.m.cutoff, 0.3f); }, "1 ACTIVE ROUTE", true },
        { "partial only", [] (PageFixture& f) { setPlain (f.m.processor, "mod4Source", (float) lfo); }, "0 ACTIVE ROUTES, 1 PARTIAL ROUTE", true },
        { "three and a partial",
          [] (PageFixture& f) {
              f.route (1, 1, f.m.cutoff, 0.3f);
              f.route (3, 2, f.m.reso, -0.2f);
              // The last target of the last slot, with another source: the count must cover the
              // whole matrix, not just target 1 of the first slots.
              f.route (8, 8, f.m.cutoff, 1.0f, 2);
              setPlain (f.m.processor, "mod5Target1Depth", 0.5f); // depth without a source
          },
          "3 ACTIVE ROUTES, 1 PARTIAL ROUTE", true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        PageFixture f;
        c.setUp (f);
        f.deliver();
        EXPECT_EQ (f.page->getHeader().getCaption(), c.caption);
        EXPECT_EQ (f.page->getInspector().isVisible(), c.inspectorShown);
        // The two views exclude each other, and a partial route is already enough to bring up the
        // inspector.
        EXPECT_EQ (f.page->getEmptyState().isVisible(), ! c.inspectorShown);
    }
}

TEST (MatrixPage, InspectorDescribesTheSelectedSlot)
{
    PageFixture f;
    f.route (1, 3, f.m.cutoff, 0.5f); // target 3 only: complete, but target 1 is empty
    f.route (2, 1, f.m.cutoff, -0.35f);
    // Only slot 2 gets a mode and a curve. Slot 1 keeps its defaults, which the checks below read
    // as "+" and "LIN".
    setPlain (f.m.processor, "matrix2Mode", 2.0f);
    setPlain (f.m.processor, "matrix2Curve", 1.0f);
    setPlain (f.m.processor, "mod3Source", (float) lfo);
    f.deliver();
    auto& inspector = f.page->getInspector();

    // The inspector describes target 1. Slot 1's route sits in target 3, so it reads OFF and 0%
    // although the slot is complete.
    auto t = inspector.describe();
    EXPECT_EQ (t.heading, "SELECTED ROUTE 01");
    EXPECT_TRUE (t.route.toUpperCase().endsWith ("OFF")) << t.route; // drawn upper-case
    EXPECT_EQ (t.depth, "0%");
    EXPECT_EQ (t.mode, "+");
    EXPECT_EQ (t.curve, "LIN");

    f.registry.setSelectedSlot (2);
    t = inspector.describe();
    EXPECT_EQ (t.depth, "-35%");
    // The two bytes are the UTF-8 form of the plus-minus sign, spelled out so that the source
    // file's encoding does not matter.
    EXPECT_EQ (t.mode, juce::String (juce::CharPointer_UTF8 ("\xc2\xb1")));
    EXPECT_EQ (t.curve, "EXP");

    f.registry.setSelectedSlot (3);
    t = inspector.describe();
    // Slot 3 has a source but no destination, so there is no depth to show. Slot 7 below has
    // neither.
    EXPECT_EQ (t.route, "INCOMPLETE ROUTE");
    EXPECT_EQ (t.depth, "--");
    f.registry.setSelectedSlot (7);
    EXPECT_EQ (inspector.describe().route, "NO ROUTE SELECTED");
}

TEST (MatrixPage, SelectionFollowsTheRegistry)
{
    {
        // The inner block ends this page and withdraws its registry before the second fixture
        // makes its own registry current.
        PageFixture f (4); // the registry's slot before the page existed
        EXPECT_EQ (f.page->getSelectedSlot(), 4);
        EXPECT_TRUE (f.page->getRow (4).isSelected());
    }

    PageFixture f;
    f.page->getRow (6).onActivated(); // what a click, the source menu or focus does
    EXPECT_EQ (f.registry.getSelectedSlot(), 6);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ (f.page->getRow (n).isSelected(), n == 6) << n;
    EXPECT_EQ (f.page->getInspector().describe().heading, "SELECTED ROUTE 06");

    // Reveal: the first slot that routes to the destination, or nothing.
    f.route (3, 2, f.m.cutoff, 0.4f);
    f.registry.revealDestination (f.m.cutoff);
    EXPECT_EQ (f.registry.getSelectedSlot(), 3);
    EXPECT_EQ (f.page->getSelectedSlot(), 3);
    f.registry.revealDestination (f.m.reso); // no slot routes it: the selection stays
    EXPECT_EQ (f.registry.getSelectedSlot(), 3);

    // Once the page is gone its handlers are gone too.
    f.page.reset();
    f.registry.setSelectedSlot (5);
    f.registry.revealDestination (f.m.cutoff);
    // Slot 3 still routes to the cutoff, so a handler left behind would have moved the selection
    // from 5 back to 3.
    EXPECT_EQ (f.registry.getSelectedSlot(), 5);
}

TEST (MatrixPage, RestingOnARowFlashesKnobsOfItsDestination)
{
    PageFixture f;
    // Declared after the fixture, so the knobs are destroyed before the registry they are
    // registered with.
    tessik::widgets::Knob cutoffKnob (1, false, false), resoKnob (1, false, false);
    f.registry.registerKnob (cutoffKnob, f.m.cutoff);
    f.registry.registerKnob (resoKnob, f.m.reso);
    // -1 means "not called". It differs from 0, the destination of an OFF row, so a report of 0
    // would be noticed too.
    int hoverReported = -1;
    f.registry.onDestinationHover = [&] (int d) { hoverReported = d; };

    f.page->getRow (2).onDestinationHover (0); // an OFF row
    EXPECT_FALSE (cutoffKnob.isFlashing());
    EXPECT_FALSE (resoKnob.isFlashing());
    EXPECT_EQ (hoverReported, -1);

    f.page->getRow (2).onDestinationHover (f.m.cutoff);
    EXPECT_TRUE (cutoffKnob.isFlashing());
    EXPECT_FALSE (resoKnob.isFlashing());
    EXPECT_EQ (hoverReported, f.m.cutoff);
}

TEST (MatrixPage, FullPageLayoutGivesEveryPartItsOwnRoom)
{
    PageFixture f;
    f.route (2, 1, f.m.cutoff, 0.5f);
    f.deliver();
    const auto layout = quarlow::ui::widgets::layoutMatrixPage ({ 0, 0, 1336, 776 });

    EXPECT_EQ (f.page->getHeader().getBounds(), juce::Rectangle<int> (0, 0, 1336, 48));
    // The header and headings come from the layout function, the rows and the inspector from the
    // components themselves. That makes 2 + 8 + 1 = 11 parts.
    std::vector<juce::Rectangle<int>> parts { layout.header, layout.headings };
    for (int n = 1; n <= 8; ++n)
    {
        auto& row = f.page->getRow (n);
        parts.push_back (row.getBounds());
        EXPECT_EQ (row.getHeight(), 56);
        EXPECT_GE (quarlow::ui::widgets::layoutRouteColumns (row.getLocalBounds()).depth.getWidth(), 160) << n;
    }
    parts.push_back (f.page->getInspector().getBounds());
    // 608 + 168 = 776, so the inspector ends exactly at the bottom edge of the page.
    EXPECT_EQ (f.page->getInspector().getBounds(), juce::Rectangle<int> (0, 608, 1336, 168));
    for (size_t i = 0; i < parts.size(); ++i)
    {
        EXPECT_FALSE (parts[i].isEmpty()) << i;
        EXPECT_TRUE (juce::Rectangle<int> (0, 0, 1336, 776).contains (parts[i])) << i;
        // Starting at i + 1 compares each pair once and no part with itself.
        for (size_t j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE (parts[i].intersects (parts[j])) << i << " and " << j;
    }

    // The complete route's bar is on screen: its fill side flips with the depth's sign.
    auto& row = f.page->getRow (2);
    auto& bar = row.getDepthBar();
    ASSERT_TRUE (bar.isVisible());
    // The probe sits at 5/8 of the bar, just right of its centre. A depth of 0.5 fills from 4/8 to
    // 6/8 and covers it; -0.5 fills from 2/8 to 4/8 and does not. The bar's bounds are relative to
    // its row, so the row's position is added to get page coordinates.
    const auto probe = bar.getBounds().getPosition() + row.getPosition() + juce::Point<int> (bar.getBarWidth() * 5 / 8, bar.getHeight() / 2);
    const auto positive = quarlow::test::paintComponent (*f.page).getPixelAt (probe.x, probe.y);
    setPlain (f.m.processor, "mod2Target1Depth", -0.5f);
    // Without this the page could be painted a second time with the old depth.
    f.deliver();
    const auto negative = quarlow::test::paintComponent (*f.page).getPixelAt (probe.x, probe.y);
    EXPECT_NE (positive, negative);

    // The caption is drawn inside the header strip.
    auto withCaption = quarlow::test::paintComponent (f.page->getHeader());
    f.page->getHeader().setCaption ({});
    auto withoutCaption = quarlow::test::paintComponent (f.page->getHeader());
    EXPECT_FALSE (quarlow::test::imagesEqual (withCaption, withoutCaption));
}
} // namespace
