// Proof that a checking build checks: in the realtime-sanitizer build an allocation inside a
// function marked like processBlock must end the process with a report. Without this, a build
// whose instrumentation silently went missing would pass the sweep with "zero reports".
#include "processor/realtime/RealtimeContract.h"

#include <gtest/gtest.h>
#include <cstdlib>

#if defined(__has_feature)
 #if __has_feature(realtime_sanitizer)
  #define QUARLOW_TEST_REALTIME_SANITIZER 1
 #endif
#endif

#if QUARLOW_TEST_REALTIME_SANITIZER
namespace
{
void* volatile sink = nullptr;

#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wfunction-effects"
void allocateWhereNothingMayBlock() QUARLOW_NONBLOCKING
{
    sink = std::malloc (64);
}
#pragma clang diagnostic pop
} // namespace

TEST (SanitizerCanary, AnAllocationUnderTheNonBlockingMarkIsReported)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    EXPECT_DEATH (allocateWhereNothingMayBlock(), "RealtimeSanitizer");
}
#endif
