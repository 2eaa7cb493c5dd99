/*
 * Checks two small core services: log calls, read back through a capture that collects lines while
 * it exists, and a clock that can run on virtual time.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

TEST(Log, AFailedAssertionLogsItsMessageAndGoesOn) {
    engine::LogCapture capture;
    KPX_ASSERT(1 + 1 == 3, "arithmetic is broken");
    KPX_ASSERT(true, "never shown");
    ASSERT_EQ(capture.lines().size(), 1u);
    EXPECT_TRUE(capture.contains("Assert failed: arithmetic is broken"));
}

TEST(Log, LogOnceDropsRepeatsOfTheSameKey) {
    engine::LogCapture capture;
    // The key decides, not the text: three different messages share one key, so just "missing 0"
    // gets through.
    for (int i = 0; i < 3; ++i) engine::logOnce("log-once-test", "missing %d", i);
    engine::logOnce("log-once-other", "other");
    EXPECT_EQ(capture.count("missing"), 1);
    EXPECT_TRUE(capture.contains("missing 0"));
    EXPECT_TRUE(capture.contains("other"));
}

TEST(Clock, VirtualTimeMovesOnlyWhenAdvanced) {
    engine::Clock::reset();
    EXPECT_EQ(engine::Clock::milliseconds(), 0);
    engine::Clock::advance(1.0 / 60);
    engine::Clock::advance(1.0 / 60);
    // Two steps of 1/60 s are 33.3 ms. Cutting each step to whole milliseconds would give 32 and
    // rounding each would give 34, so fractions have to be carried.
    EXPECT_EQ(engine::Clock::milliseconds(), 33);
    // A negative step leaves the time where it was.
    engine::Clock::advance(-5);
    EXPECT_EQ(engine::Clock::milliseconds(), 33);
    engine::Clock::useRealTime();
    // Switching to real time must not make the clock jump back.
    EXPECT_GE(engine::Clock::milliseconds(), 33);
    engine::Clock::reset();
    EXPECT_TRUE(engine::Clock::isVirtual());
}
