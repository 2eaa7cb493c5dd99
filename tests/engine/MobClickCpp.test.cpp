/*
 * Checks an analytics interface whose calls end up in a record that tests can read back. Named
 * calls are listed in order with their arguments up to a limit, while the delegate's main loop is
 * kept apart as a count and a sum of seconds. The record is static and shared by the tests, so
 * each one clears it before making calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/MobClickCpp.h"

namespace {

using umeng::MobClickCall;
using umeng::MobClickCpp;
using umeng::MobClickRecord;

TEST(MobClickCpp, CallsAreRecordedInOrderWithNullTextAsEmpty) {
    MobClickRecord::clear();
    MobClickCpp::doNotCallItFromYourCode("app-key", nullptr);
    MobClickCpp::startLevel("3");
    MobClickCpp::applicationDidEnterBackground();
    MobClickCpp::applicationWillEnterForeground();
    MobClickCpp::failLevel(nullptr);
    MobClickCpp::finishLevel("3");

    // A call without parameters has an empty argument list, while a null text still counts as one
    // argument, the empty string.
    const std::vector<MobClickCall> expected = {
        {"doNotCallItFromYourCode", {"app-key", ""}},
        {"startLevel", {"3"}},
        {"applicationDidEnterBackground", {}},
        {"applicationWillEnterForeground", {}},
        {"failLevel", {""}},
        {"finishLevel", {"3"}},
    };
    EXPECT_EQ(MobClickRecord::calls(), expected);
    EXPECT_EQ(MobClickRecord::count("startLevel"), 1);
}

TEST(MobClickCpp, TheRecordKeepsTheNewestCallsUpToItsLimit) {
    MobClickRecord::clear();
    // The calls are numbered from 0 and ten more than fit, so 0 to 9 fall out: the oldest one left
    // is "10" and the newest is the limit plus 9.
    for (size_t i = 0; i < MobClickRecord::kCallLimit + 10; ++i) MobClickCpp::startLevel(std::to_string(i).c_str());
    const auto& calls = MobClickRecord::calls();
    ASSERT_EQ(calls.size(), MobClickRecord::kCallLimit);
    EXPECT_EQ(calls.front().args, std::vector<std::string>{"10"});
    EXPECT_EQ(calls.back().args, std::vector<std::string>{std::to_string(MobClickRecord::kCallLimit + 9)});
    MobClickRecord::clear();
}

TEST(MobClickCpp, TheDelegateMainLoopIsCountedNotListed) {
    MobClickRecord::clear();
    umeng::MobClickCppDelegate delegate;
    for (int i = 0; i < 60; ++i) delegate.mainloop(0.25f);
    EXPECT_EQ(MobClickRecord::mainloopCalls(), 60);
    // 60 x 0.25 = 15, and since 0.25 has an exact binary form the sum carries no rounding error.
    EXPECT_DOUBLE_EQ(MobClickRecord::mainloopSeconds(), 15.0);
    EXPECT_TRUE(MobClickRecord::calls().empty());
    MobClickRecord::clear();
    EXPECT_EQ(MobClickRecord::mainloopCalls(), 0);
}

}  // namespace
