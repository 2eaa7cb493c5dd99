// The bot's own skipped work, checked over whole bot runs as the engine's is (QuietScans.test.cpp):
// asked every frame whether the board is at rest, it leaves out the walk over the cells while the
// game's state stamp stands where it stood when a walk found the board at rest. Every walk left
// out is also made: none may find anything moving, marked or being removed.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "bot/Autoplay.h"
#include "bot/Session.h"

namespace {

class QuietScansBot : public kpxtest::GameTest {
protected:
    void TearDown() override {
        kpxbot::GameSession::setVerifySkippedRestWalks(false);
        kpxtest::GameTest::TearDown();
    }
};

// Swaps, specials, reshuffles and tutorials (levels 1 to 15), then boosters (levels 9 to 15).
TEST_F(QuietScansBot, ASkippedRestWalkWouldHaveFoundTheBoardAtRest) {
    kpxbot::GameSession::setVerifySkippedRestWalks(true);
    for (bool boosters : {false, true}) play(boosters ? 9 : 1, 15, 3, boosters);
    EXPECT_GT(kpxbot::GameSession::skippedRestWalkChecks().verified, 1000);
    EXPECT_EQ(kpxbot::GameSession::skippedRestWalkChecks().mismatches, 0);
}

}  // namespace
