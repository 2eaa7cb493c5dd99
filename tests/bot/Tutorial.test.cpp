// The bot through the shipped tutorials, as a player goes through them: every step of levels 1
// to 10 passed in order, whatever the seed (the swaps are built into the level files), or each
// board step left by its skip button when asked.
#include <gtest/gtest.h>

#include <string>

#include "GameFixture.h"
#include "bot/Autoplay.h"

namespace {

using kpxbot::AutoplayOptions;

// The steps of each level's first attempt, "<level>: board tap/2 ..." (a tap step with its
// taps), one line each.
std::string stepsOf(const kpxbot::RunReport& run) {
    std::string text;
    int last = 0;
    for (const kpxbot::LevelReport& level : run.levels) {
        if (level.level == last) continue;  // a retry after a loss
        last = level.level;
        text += std::to_string(level.level) + ":";
        for (const kpxbot::TutorialStep& step : level.tutorial)
            text += " " + step.kind + (step.kind == "tap" ? "/" + std::to_string(step.pages) : "");
        text += "\n";
    }
    return text;
}

// Levels 1 to 10, each with its tutorial; a lost level is tried again.
AutoplayOptions firstTenLevels(long seed, bool skip) {
    AutoplayOptions options;
    options.session.level = 1;
    options.session.seed = seed;
    options.lastLevel = 10;
    options.attempts = 3;
    options.skipTutorials = skip;
    return options;
}

class ShippedTutorials : public kpxtest::GameTest, public ::testing::WithParamInterface<long> {};

TEST_P(ShippedTutorials, EveryStepIsPassedInOrder) {
    const kpxbot::RunReport run = kpxbot::autoplay(firstTenLevels(GetParam(), false));
    EXPECT_EQ(run.trouble, "");
    EXPECT_EQ(stepsOf(run),
              "1: board tap/2\n"
              "2: board\n"
              "3: tap/1\n"
              "4: tap/1\n"
              "5: board\n"
              "6: tap/1\n"
              "7: tap/2\n"
              "8: tap/1\n"
              "9: tap/1\n"
              "10: tap/1 tap/1\n");
}

TEST_P(ShippedTutorials, SkippingLeavesTheFirstBoardStepAndEndsTheTutorial) {
    const kpxbot::RunReport run = kpxbot::autoplay(firstTenLevels(GetParam(), true));
    EXPECT_EQ(run.trouble, "");
    EXPECT_EQ(stepsOf(run),
              "1: skip\n"
              "2: skip\n"
              "3: tap/1\n"
              "4: tap/1\n"
              "5: skip\n"
              "6: tap/1\n"
              "7: tap/2\n"
              "8: tap/1\n"
              "9: tap/1\n"
              "10: tap/1 tap/1\n");
}

INSTANTIATE_TEST_SUITE_P(Seeds, ShippedTutorials, ::testing::Values(1L, 2L, 3L));

}  // namespace
