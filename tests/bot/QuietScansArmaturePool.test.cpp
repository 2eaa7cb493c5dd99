// The animation pool finds an idle object of a name through its per-name queues instead of a
// search of the whole list. Over whole bot runs (pieces, removals, specials, boosters, levels
// left and started again), every look-up also searches its list from the start as the plain
// search did: none may find another object.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "bot/Autoplay.h"
#include "kpx_MyArmaturePool.h"

namespace {

class QuietScansArmaturePool : public kpxtest::GameTest {
protected:
    void TearDown() override {
        kpx_MyArmaturePool::setVerifyIdleLookups(false);
        kpxtest::GameTest::TearDown();
    }
};

TEST_F(QuietScansArmaturePool, AnIdleLookUpFindsTheObjectASearchOfTheListWould) {
    kpx_MyArmaturePool::setVerifyIdleLookups(true);
    for (bool boosters : {false, true}) play(boosters ? 9 : 1, boosters ? 12 : 8, 4, boosters);
    EXPECT_GT(kpx_MyArmaturePool::idleLookupChecks().verified, 1000);
    EXPECT_EQ(kpx_MyArmaturePool::idleLookupChecks().mismatches, 0);
}

}  // namespace
