#include "ui/matrix/ControlRegistry.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace
{
using quarlow::ui::matrix::ControlRegistry;

TEST (ControlRegistry, NewestOpenRegistryIsCurrentWhicheverCloses)
{
    ControlRegistry& fallback = ControlRegistry::instance();

    auto a = std::make_unique<ControlRegistry>();
    auto b = std::make_unique<ControlRegistry>();
    ControlRegistry::setCurrent (a.get());
    ControlRegistry::setCurrent (b.get());
    EXPECT_EQ (&ControlRegistry::instance(), b.get());

    // Clearing "none" is not a way to close: the open editors keep a registry.
    ControlRegistry::setCurrent (nullptr);
    EXPECT_EQ (&ControlRegistry::instance(), b.get());

    b.reset();
    EXPECT_EQ (&ControlRegistry::instance(), a.get());

    // The older one closing first leaves the newer one current.
    auto c = std::make_unique<ControlRegistry>();
    ControlRegistry::setCurrent (c.get());
    ControlRegistry::withdraw (*a);
    EXPECT_EQ (&ControlRegistry::instance(), c.get());
    a.reset();
    c.reset();
    EXPECT_EQ (&ControlRegistry::instance(), &fallback);
}

TEST (ControlRegistry, SelectedSlotIsClampedAndReportedOnlyOnChange)
{
    ControlRegistry registry;
    std::vector<int> reported;
    registry.setOnSelectedSlotChanged ([&] (int slot) { reported.push_back (slot); });
    EXPECT_EQ (reported, (std::vector<int> { 1 }));

    registry.setSelectedSlot (0);
    registry.setSelectedSlot (12);
    registry.setSelectedSlot (8);
    registry.setSelectedSlot (3);
    EXPECT_EQ (reported, (std::vector<int> { 1, 8, 3 }));
}

TEST (ControlRegistry, RevealRunsTheMatrixHandlerThenTheEditor)
{
    ControlRegistry registry;
    std::vector<int> order;
    registry.setOnRevealDestination ([&] (int destination) { order.push_back (100 + destination); return true; });
    registry.onReveal = [&] (int destination) { order.push_back (200 + destination); };
    registry.revealDestination (7);
    EXPECT_EQ (order, (std::vector<int> { 107, 207 }));
}
} // namespace
