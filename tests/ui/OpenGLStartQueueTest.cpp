#include "ui/OpenGLStartQueue.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
namespace queue = quarlow::ui::opengl_start_queue;
}

TEST (OpenGLStartQueue, StartsOneAtATimeInTurnAndDropsOwnersThatGo)
{
    int a = 0, b = 0, c = 0;
    std::string started;
    queue::request (&a, [&] { started += "a"; });
    queue::request (&b, [&] { started += "b"; });
    queue::request (&c, [&] { started += "c"; });
    EXPECT_EQ (started, "a") << "the others wait while one comes up";

    queue::finished (&b); // b goes while it waits: its turn is dropped
    EXPECT_EQ (started, "a");
    queue::finished (&c); // so does c
    queue::request (&c, [&] { started += "C"; });
    EXPECT_EQ (started, "a");

    queue::finished (&a);
    EXPECT_EQ (started, "aC");
    queue::finished (&a); // an owner that is done already hands nothing on twice
    queue::request (&b, [&] { started += "B"; });
    EXPECT_EQ (started, "aC");
    queue::finished (&c);
    EXPECT_EQ (started, "aCB");
    queue::finished (&b);

    queue::request (&a, [&] { started += "A"; });
    EXPECT_EQ (started, "aCBA") << "with none under way a start runs at once";
    queue::finished (&a);
}
