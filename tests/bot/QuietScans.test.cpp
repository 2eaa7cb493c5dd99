// The match engine skips a scan of a board whose scan inputs have not changed since a scan that
// found no line. Over whole bot runs (swaps, specials, boosters, reshuffles, tutorials), every
// skipped scan is also run read-only: none of them may find a line.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "bot/Autoplay.h"
#include "kpx_MoveMode.h"

namespace {

class QuietScans : public kpxtest::GameTest {
protected:
    void TearDown() override {
        kpx_MoveMode::setVerifyQuietScans(false);
        kpxtest::GameTest::TearDown();
    }
};

TEST_F(QuietScans, ASkippedScanWouldHaveFoundNoLine) {
    kpx_MoveMode::setVerifyQuietScans(true);
    for (bool boosters : {false, true}) {
        kpxbot::AutoplayOptions options;
        options.session.level = boosters ? 9 : 1;
        options.session.seed = 3;
        options.lastLevel = boosters ? 12 : 8;
        options.boosters = boosters;
        kpxbot::autoplay(options);
    }
    EXPECT_GT(kpx_MoveMode::getQuietScansVerified(), 1000);
    EXPECT_EQ(kpx_MoveMode::getQuietScanMismatches(), 0);
}

}  // namespace
