// The match engine skips a scan of a board whose scan inputs have not changed since a scan that
// found no line and takes the last dead-board answer for a resting board whose search inputs have
// not changed; gravity only draws the sides of a fill whose inputs have not changed since a fill
// that moved nothing. Over whole bot runs (swaps, specials, boosters, reshuffles, tutorials), every
// skipped scan is also run read-only: none of them may find a line; every answer taken is searched
// again: none may differ; every such fill runs in full: none may start a move or draw a different
// number of sides. An armature is stepped in full only where its playhead may reach something: after
// every frame of whole runs each one is brought up to date, and none of the steps passed over may
// have reached a frame event or the end. A tutorial leaves out putting the tiles back in board order
// when they already are: such a pass, run all the same, must leave the board's children in the
// order they were. The bot looks the coins up only when the settings store has changed.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "engine/armature/Armature.h"
#include "bot/Autoplay.h"
#include "kpx_MoveMode.h"
#include "kpx_TutorialManager.h"
#include "kpx_flopLogic.h"

namespace {

class QuietScans : public kpxtest::GameTest {
protected:
    void TearDown() override {
        kpx_MoveMode::setVerifyQuietScans(false);
        kpx_flopLogic::setVerifyRepeatedFills(false);
        engine::Armature::setVerifyQuietSteps(false);
        kpxbot::setVerifySkippedCoinLookups(false);
        kpx_TutorialManager::setVerifySkippedReorders(false);
        kpxtest::GameTest::TearDown();
    }
};

TEST_F(QuietScans, ASkippedScanWouldHaveFoundNoLine) {
    kpx_MoveMode::setVerifyQuietScans(true);
    for (bool boosters : {false, true}) play(boosters ? 9 : 1, boosters ? 12 : 8, 3, boosters);
    for (const kpx_SkipCheck* check : {&kpx_MoveMode::quietScanChecks(), &kpx_MoveMode::searchChecks(),
                                                 &kpx_MoveMode::removalWalkChecks(), &kpx_MoveMode::restWalkChecks()}) {
        EXPECT_GT(check->verified, 1000);
        EXPECT_EQ(check->mismatches, 0);
    }
}

TEST_F(QuietScans, AFillOnlyDrawnWouldHaveMovedNothing) {
    kpx_flopLogic::setVerifyRepeatedFills(true);
    play(33, 40, 3);
    EXPECT_GT(kpx_flopLogic::getRepeatedFillsVerified(), 1000);
    EXPECT_EQ(kpx_flopLogic::getRepeatedFillMismatches(), 0);
    EXPECT_GT(kpx_flopLogic::readinessChecks().verified, 1000);
    EXPECT_EQ(kpx_flopLogic::readinessChecks().mismatches, 0);
}

TEST_F(QuietScans, ATileReorderLeftOutWouldHaveChangedNothing) {
    kpx_TutorialManager::setVerifySkippedReorders(true);
    play(1, 6, 3);
    EXPECT_GT(kpx_TutorialManager::skippedReorderChecks().verified, 100);
    EXPECT_EQ(kpx_TutorialManager::skippedReorderChecks().mismatches, 0);
}

TEST_F(QuietScans, AnArmatureStepPassedOverWouldHaveReachedNothing) {
    engine::Armature::setVerifyQuietSteps(true);
    for (bool boosters : {false, true}) play(boosters ? 9 : 1, boosters ? 12 : 8, 5, boosters);
    EXPECT_GT(engine::Armature::getQuietStepsVerified(), 100000);
    EXPECT_EQ(engine::Armature::getQuietStepMismatches(), 0);
}

// The bot's side: the coins are looked up again only when the settings store has changed. Over a
// run with the economy in which coins are spent (a continue bought), every look-up skipped is
// made as well: none may find another balance.
TEST_F(QuietScans, ASkippedCoinLookUpWouldHaveFoundTheSameBalance) {
    kpxbot::setVerifySkippedCoinLookups(true);
    kpxbot::AutoplayOptions options;
    options.session.level = 1;
    options.session.seed = 2;
    options.lastLevel = 15;
    options.economy = true;
    options.continueBy = kpxbot::ContinueBy::Coins;
    int spent = 0;
    for (const kpxbot::LevelReport& attempt : kpxbot::autoplay(options).levels) spent += attempt.coinsSpent;
    EXPECT_GT(spent, 0);
    EXPECT_GT(kpxbot::skippedCoinLookupsVerified(), 1000);
    EXPECT_EQ(kpxbot::skippedCoinLookupMismatches(), 0);
}

}  // namespace
