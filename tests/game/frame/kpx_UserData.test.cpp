/*
 * Checks kpx_UserData, the player's progress kept in SettingsStore, against a store opened in a
 * new temporary directory for each test. Most numbers are stored as decimal text scrambled by
 * XORM, so the fixture recovers the key through the class itself and uses it to read or plant raw
 * entries. A typical test writes through data(), calls restart() to drop the instance and reopen
 * the store, and reads again, which tells stored values from those that lived in memory only.
 * Instance and store are shared by the whole process, so TearDown has to release both.
 */
#include "kpx_UserData.h"

#include "EncrytionUtil.h"
#include "engine/core/Clock.h"
#include "engine/services/SettingsStore.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::SettingsStore;

// A fresh settings store in a temporary directory, and the progress store over it.
class UserDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the final name over the X's, so this must be a writable array and not a
        // pointer to a literal.
        char pattern[] = "/tmp/kpx-userdata-XXXXXX";
        m_dir = ::mkdtemp(pattern);
        store().open(m_dir.string());
    }
    // The order matters: the instance goes while its store is still open, and the directory goes
    // last, after close has saved what was pending.
    void TearDown() override {
        forget();
        store().close();
        fs::remove_all(m_dir);
    }

    static SettingsStore& store() { return SettingsStore::instance(); }
    // Asks for the shared instance on each call, so the first call after forget() creates a new
    // one. A pointer kept from before restart() dangles; tests that restart call data() again
    // instead.
    kpx_UserData* data() {
        m_data = kpx_UserData::sharedUserData();
        return m_data;
    }
    // Deleted outright, as the application delegate does at shut-down.
    void forget() {
        delete m_data;
        m_data = nullptr;
    }
    // What a new run of the game finds (closing the store saves what is unsaved; see
    // settersThatOtherRunsRelyOnSaveAtOnce for what must not wait for that).
    void restart() {
        forget();
        store().close();
        store().open(m_dir.string());
    }

    // The build's key, read back from the stored form of a digits text (a digit never equals a
    // lower-case key letter, so every digit is scrambled).
    std::string key() {
        // Each '0' is stored as '0' ^ k for its key letter k, and XOR with '0' gives k back. Five
        // zeros yield five letters, so the probe fits a key of that length. It also leaves a
        // "key-probe" entry in the store.
        data()->SetValueByKey("key-probe", "00000");
        std::string key = store().getStringForKey("key-probe");
        for (char& c : key) c = static_cast<char>(c ^ '0');
        return key;
    }
    std::string storedText(const std::string& entry) {
        // The marker tells an absent entry from an empty one, and is returned as it is because
        // unscrambling would garble it.
        std::string text = store().getStringForKey(entry.c_str(), "<missing>");
        if (text != "<missing>") EncrytionUtil::XORM(text, 0, static_cast<int>(text.size()) - 1, key().c_str());
        return text;
    }
    // Plants text that the class will unscramble to exactly this value, including text its own
    // setters for numbers would not write. The text is taken by value because XORM changes it in
    // place.
    void storeText(const std::string& entry, std::string text) {
        EncrytionUtil::XORM(text, 0, static_cast<int>(text.size()) - 1, key().c_str());
        store().setStringForKey(entry.c_str(), text);
    }

    fs::path m_dir;
    kpx_UserData* m_data = nullptr;
};

// With nothing stored each getter falls back to its own default: 0 for the numbers, on for the
// switches, and 300 for the life recovery time.
TEST_F(UserDataTest, aFreshInstallReadsZeroForEveryLevelAndBothSwitchesOn) {
    kpx_UserData* d = data();
    for (int level = 1; level <= 99; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(d->GetLevelStarNum(level), 0);
        EXPECT_EQ(d->GetLevelScore(level), 0);
        EXPECT_EQ(d->GetLevelHighScore(level), 0);
        EXPECT_EQ(d->getLevelLoseTimes(level), 0);
    }
    EXPECT_EQ(d->GetUnlockLevel(), 0);
    EXPECT_EQ(d->GetEndGameState(), 0);
    EXPECT_TRUE(d->GetIsSoundOn());
    EXPECT_TRUE(d->GetIsMusicOn());
    EXPECT_EQ(d->GetUserLives(), 0);
    EXPECT_EQ(d->GetLastUseLifeTime(), 0);
    EXPECT_EQ(d->getLifeRecoverTime(), 300);
}

TEST_F(UserDataTest, theFirstInstanceMarksTheStoreInitialisedAndThatSurvivesARestart) {
    // Has to be read before data() is first called, since creating the instance is what sets the
    // mark.
    EXPECT_FALSE(store().getBoolForKey(kpx_keys::INIT_DATA, false));
    data();
    EXPECT_TRUE(store().getBoolForKey(kpx_keys::INIT_DATA, false));
    restart();
    EXPECT_TRUE(store().getBoolForKey(kpx_keys::INIT_DATA, false));
}

TEST_F(UserDataTest, inMemoryStateStartsAtItsInitialValuesAndIsNeverStored) {
    kpx_UserData* d = data();
    EXPECT_EQ(d->CurrentLevel, 1);
    EXPECT_FALSE(d->getIsGamePause());
    EXPECT_FALSE(d->getisGameFinished());
    EXPECT_FALSE(d->getisGameCompleted());
    EXPECT_TRUE(d->getGridFinished().empty());
    EXPECT_TRUE(d->getObjFinished().empty());

    d->CurrentLevel = 7;
    d->setGridFinished({{1, 2}});
    std::vector<TargetStatus> copy = d->getGridFinished();
    copy.push_back({3, 4});
    EXPECT_EQ(d->getGridFinished().size(), 1u);

    // The new instance has only the store to read from, so level 7 and the finished grid would
    // show up again if either had been saved.
    restart();
    EXPECT_EQ(data()->CurrentLevel, 1);
    EXPECT_TRUE(data()->getGridFinished().empty());
}

TEST_F(UserDataTest, scrambledValuesAreStoredAsScrambledTextAndSurviveARestart) {
    // The extremes cover the sign and the longest text an int can have, the 11 characters of
    // -2147483648.
    const int values[] = {0, 3, -7, 123456, INT_MAX, INT_MIN};
    for (int value : values) {
        SCOPED_TRACE(value);
        data()->SetLevelStarNum(4, value);
        std::string raw = store().getStringForKey(kpx_keys::LevelStar(4).c_str());
        // Scrambling is byte for byte, so the length stays the same; a NUL among the scrambled
        // bytes could have cut the text short.
        EXPECT_EQ(raw.size(), std::to_string(value).size());
        EXPECT_NE(raw, std::to_string(value));
        // Restarting inside the loop makes the getter parse the stored text instead of anything
        // the instance may still remember.
        restart();
        EXPECT_EQ(data()->GetLevelStarNum(4), value);
    }
}

TEST_F(UserDataTest, eachAccessorReadsAndWritesItsOwnKey) {
    struct Case {
        std::string key;
        std::function<void(kpx_UserData*, int)> set;
        std::function<long(kpx_UserData*)> get;
    };
    // The high score is tried on level 13 because storing a score for level 12 can raise the high
    // score of level 12 as well.
    const Case cases[] = {
        {"LEVEL_STAR_12", [](auto* d, int v) { d->SetLevelStarNum(12, v); },
         [](auto* d) { return d->GetLevelStarNum(12); }},
        {"LEVEL_SCORE_12", [](auto* d, int v) { d->SetLevelScore(12, v); },
         [](auto* d) { return d->GetLevelScore(12); }},
        {"LEVEL_HIGH_SCORE_13", [](auto* d, int v) { d->SetLevelHighScore(13, v); },
         [](auto* d) { return d->GetLevelHighScore(13); }},
        {"UNLOCK_LEVEL", [](auto* d, int v) { d->SetUnlockLevel(v); }, [](auto* d) { return d->GetUnlockLevel(); }},
        {"EndGameState", [](auto* d, int v) { d->OverGameState(v); }, [](auto* d) { return d->GetEndGameState(); }},
        {"LEVEL_MODE", [](auto* d, int v) { d->SetLevelMode(v); }, [](auto* d) { return d->GetLevelMode(); }},
        {"AddProbability", [](auto* d, int v) { d->SetAddProbability(v); },
         [](auto* d) { return d->GetAddProbability(); }},
        {"USER_LIVES", [](auto* d, int v) { d->SetUserLives(v); }, [](auto* d) { return d->GetUserLives(); }},
        {"LAST_USE_LIVES_TIME", [](auto* d, int v) { d->SetLastUseLifeTime(v); },
         [](auto* d) { return d->GetLastUseLifeTime(); }},
        {"LIFE_RECOVER_TIME", [](auto* d, int v) { d->SetLifeRecoverTime(v); },
         [](auto* d) { return d->getLifeRecoverTime(); }},
        {"PROP_3_CNT", [](auto* d, int v) { d->SetPropCnt(3, v); }, [](auto* d) { return d->GetPropCnt(3); }},
        {"TALENT_2_LEVEL", [](auto* d, int v) { d->SetTalentLevel(2, v); },
         [](auto* d) { return d->GetTalentLevel(2); }},
        {"TALENT_2_POINT", [](auto* d, int v) { d->SetTalentPoint(2, v); },
         [](auto* d) { return d->GetTalentPoint(2); }},
        {"TOTAL_TALENT_POINT", [](auto* d, int v) { d->SetTotalTalentPoint(v); },
         [](auto* d) { return d->GetTotalTalentPoint(); }},
        {"LAST_LOGIN_TIME", [](auto* d, int v) { d->SetLastLoginTime(v); },
         [](auto* d) { return d->GetLastLoginTime(); }},
        {"LOGIN_TIMES", [](auto* d, int v) { d->SetLoginTimes(v); }, [](auto* d) { return d->GetLoginTimes(); }},
        {"TASK_TYPE", [](auto* d, int v) { d->SetTaskType(v); }, [](auto* d) { return d->GetTaskType(); }},
        {"TASK_REQUIRE_COUNT", [](auto* d, int v) { d->SetTaskTargetCnt(v); },
         [](auto* d) { return d->GetTaskTargetCnt(); }},
        {"TASK_REQUIRE_ITEM", [](auto* d, int v) { d->SetTaskTargetItem(v); },
         [](auto* d) { return d->GetTaskTargetItem(); }},
        {"TASK_FINISH_CNT", [](auto* d, int v) { d->SetTaskFinishCnt(v); },
         [](auto* d) { return d->GetTaskFinishCnt(); }},
        {"BEST_LEVEL", [](auto* d, int v) { d->SetBestLevel(v); }, [](auto* d) { return d->GetBestLevel(); }},
        {"LAST_LEVEL", [](auto* d, int v) { d->SetLastLevel(v); }, [](auto* d) { return d->GetLastLevel(); }},
        {"NOW_LEVEL", [](auto* d, int v) { d->SetNowLevel(v); }, [](auto* d) { return d->GetNowLevel(); }},
    };
    // Each case gets a number of its own, from 1001 for the first to 1023 for the last, so an
    // accessor that used another one's key would read a wrong value. All are above 0, which lets
    // the unlock setter, which only raises, accept its value.
    int value = 1000;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ++value;
        c.set(data(), value);
        EXPECT_EQ(storedText(c.key), std::to_string(value));
        restart();
        EXPECT_EQ(c.get(data()), value);
    }
}

// A crash between a setter and the host's next flush must not lose these.
TEST_F(UserDataTest, settersThatOtherRunsRelyOnSaveAtOnce) {
    struct Case {
        const char* what;
        std::function<void(kpx_UserData*)> set;
    };
    // Each value differs from what a new store reads and passes its setter's own condition (level
    // 2 is above 0, 4 losses are not above ten), so a real write happens in each case.
    const Case cases[] = {
        {"scrambled value", [](auto* d) { d->SetValueByKey("SOME", "12"); }},
        {"stars", [](auto* d) { d->SetLevelStarNum(1, 3); }},
        {"score and high score", [](auto* d) { d->SetLevelScore(1, 900); }},
        {"unlock", [](auto* d) { d->SetUnlockLevel(2); }},
        {"lose count", [](auto* d) { d->setLevelLoseTimes(1, 4); }},
        {"sound", [](auto* d) { d->SetIsSoundOn(false); }},
        {"music", [](auto* d) { d->SetIsMusicOn(false); }},
    };
    // Creates the instance first, so that its own write of the initialised mark is over before the
    // setters are judged. Each case then starts from a clean store, and a dirty one can only be
    // the work of its setter.
    data();
    EXPECT_FALSE(store().isDirty()) << "the initialised mark";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.set(data());
        EXPECT_FALSE(store().isDirty());
    }
}

// These names are the storage format: an entry saved under one spelling is not found under
// another. The negative and extreme numbers show that the number goes in with its sign and all its
// digits.
TEST_F(UserDataTest, numberedKeysKeepTheirStoredNames) {
    EXPECT_EQ(kpx_keys::ProCont(4), "PRO_4_CONT");
    EXPECT_EQ(kpx_keys::LevelLoseTimes(17), "LEVEL_17_LOSE_TIMES");
    EXPECT_EQ(kpx_keys::LevelStar(99), "LEVEL_STAR_99");
    EXPECT_EQ(kpx_keys::LevelScore(1), "LEVEL_SCORE_1");
    EXPECT_EQ(kpx_keys::LevelHighScore(1), "LEVEL_HIGH_SCORE_1");
    EXPECT_EQ(kpx_keys::PropCnt(-12), "PROP_-12_CNT");
    EXPECT_EQ(kpx_keys::TalentLevel(INT_MIN), "TALENT_-2147483648_LEVEL");
    EXPECT_EQ(kpx_keys::TalentPoint(INT_MAX), "TALENT_2147483647_POINT");
}

TEST_F(UserDataTest, valuesOfAnyLengthAreStoredWhole) {
    // The digits that count stand at the very end of 103 characters. Any cut would lose some of
    // them, and a cut within the first 100 would read as 0.
    std::string text = std::string(100, '0') + "123";
    data()->SetValueByKey("LONG", text.c_str());
    EXPECT_EQ(store().getStringForKey("LONG").size(), text.size());
    EXPECT_EQ(storedText("LONG"), text);
    EXPECT_EQ(data()->GetValueByKey("LONG", "0"), 123);
}

TEST_F(UserDataTest, timesKeepEveryDigitOfALong) {
    // With a 64-bit long the value is beyond 32 bits, so a detour through int would change it.
    // With a 32-bit long, 2,000,000,123 still fits below 2,147,483,647.
    const long time = sizeof(long) > 4 ? 5'000'000'123L : 2'000'000'123L;
    data()->SetLastLoginTime(time);
    restart();
    EXPECT_EQ(data()->GetLastLoginTime(), time);
}

// SetLevelScore stores the score in any case and raises the high score only if the new score
// reaches it: over a best of 500, 300 leaves 500 and 501 makes it 501.
TEST_F(UserDataTest, theHighScoreFollowsOnlyAScoreAtLeastAsHigh) {
    struct Case {
        int best, score, expectedBest;
    };
    const Case cases[] = {
        {0, 0, 0}, {500, 300, 500}, {500, 500, 500}, {500, 501, 501}, {0, -20, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.score);
        // Sets the starting best directly. This setter has no such condition, so a later case can
        // go back from 501 to 0.
        data()->SetLevelHighScore(8, c.best);
        data()->SetLevelScore(8, c.score);
        EXPECT_EQ(data()->GetLevelScore(8), c.score);
        EXPECT_EQ(data()->GetLevelHighScore(8), c.expectedBest);
        // Level 9 is never written; a value here would mean that the level number was not part of
        // the key.
        EXPECT_EQ(data()->GetLevelHighScore(9), 0);
    }
}

TEST_F(UserDataTest, theUnlockedLevelIsOnlyEverRaised) {
    data()->SetUnlockLevel(5);
    // A lower level is ignored without an error, so callers can report any level they finish
    // without comparing first.
    data()->SetUnlockLevel(2);
    data()->SetUnlockLevel(5);
    EXPECT_EQ(data()->GetUnlockLevel(), 5);
    data()->SetUnlockLevel(6);
    restart();
    EXPECT_EQ(data()->GetUnlockLevel(), 6);
}

// The condition looks at the stored count, not at the new one. A stored 10 still accepts 11, and
// from then on the entry is frozen: 12 is refused, and so is a reset to 0. Counting up in steps of
// one therefore ends at 11.
TEST_F(UserDataTest, theLoseCountTakesNoWriteOnceItIsAboveTen) {
    struct Case {
        int stored, written, expected;
    };
    const Case cases[] = {
        {0, 1, 1}, {8, 9, 9}, {9, 10, 10}, {10, 11, 11}, {11, 12, 11}, {11, 0, 11}, {50, 1, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        // Planted straight into the store, since the setter would refuse to replace the 11 left by
        // an earlier case. This count is a plain integer entry, not scrambled text.
        store().setIntegerForKey("LEVEL_3_LOSE_TIMES", c.stored);
        data()->setLevelLoseTimes(3, c.written);
        restart();
        EXPECT_EQ(data()->getLevelLoseTimes(3), c.expected);
    }
}

TEST_F(UserDataTest, switchesAreSavedAtOnceAndIndependently) {
    data()->SetIsSoundOn(false);
    restart();
    EXPECT_FALSE(data()->GetIsSoundOn());
    EXPECT_TRUE(data()->GetIsMusicOn());
    // Both switches change in one run and in opposite directions, so a shared entry or a mixed-up
    // key would show after the restart.
    data()->SetIsMusicOn(false);
    data()->SetIsSoundOn(true);
    restart();
    EXPECT_TRUE(data()->GetIsSoundOn());
    EXPECT_FALSE(data()->GetIsMusicOn());
}

// Only scrambled text counts as a value. After unscrambling, the number is read in the manner of
// strtol: leading blanks and a sign are accepted, reading stops at the first character that is no
// digit, no digits at all give 0, and a number out of range is clamped to the nearest int.
TEST_F(UserDataTest, unreadableStoredEntriesReadAsTheirDefault) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        int expected;
    };
    const std::string entry = kpx_keys::LevelStar(2);
    // "missing" has to stay first: the loop empties the entry after each case but never removes
    // it. In the last case the bare '3' is unscrambled although it never was scrambled; XOR with a
    // lower-case letter gives no digit, hence 0.
    const Case cases[] = {
        {"missing", [] {}, 0},
        {"an int entry", [&] { store().setIntegerForKey(entry.c_str(), 3); }, 0},
        {"a bool entry", [&] { store().setBoolForKey(entry.c_str(), true); }, 0},
        {"empty text", [&] { store().setStringForKey(entry.c_str(), ""); }, 0},
        {"no digits", [&] { storeText(entry, "three"); }, 0},
        {"digits after text", [&] { storeText(entry, "x12"); }, 0},
        {"text after digits", [&] { storeText(entry, "12x"); }, 12},
        {"blanks and a sign", [&] { storeText(entry, "  -4"); }, -4},
        {"too large", [&] { storeText(entry, "99999999999999999999999"); }, INT_MAX},
        {"too small", [&] { storeText(entry, "-99999999999999999999999"); }, INT_MIN},
        {"plain digits, unscrambled", [&] { store().setStringForKey(entry.c_str(), "3"); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.damage();
        EXPECT_EQ(data()->GetLevelStarNum(2), c.expected);
        store().setStringForKey(entry.c_str(), "");
    }
}

// The default passes through the same unscrambling as a stored text, so a caller who wants 42 has
// to hand it over scrambled. A plain "0" still gives 0, because its unscrambled form holds no
// digit. Empty and null defaults give 0 too.
TEST_F(UserDataTest, theDefaultTextIsGivenInStoredForm) {
    std::string fallback = "42";
    EncrytionUtil::XORM(fallback, 0, 1, key().c_str());
    EXPECT_EQ(data()->GetValueByKey("ABSENT", fallback.c_str()), 42);
    EXPECT_EQ(data()->GetValueByKey("ABSENT", "0"), 0);
    EXPECT_EQ(data()->GetValueByKey("ABSENT", ""), 0);
    EXPECT_EQ(data()->GetValueByKey("ABSENT", nullptr), 0);
    EXPECT_EQ(data()->GetLongValueByKey("ABSENT", "0"), 0);
}

TEST_F(UserDataTest, usingALifeTakesItAwayAndStampsTheEngineClock) {
    // The clock belongs to the whole process, so it is set to zero before the test and again after
    // it.
    engine::Clock::reset();
    engine::Clock::advance(2.5);
    data()->SetUserLives(5);
    data()->reduceLives(2);
    EXPECT_EQ(data()->GetUserLives(), 3);
    // The stamp is in milliseconds: 2.5 s on the clock become 2500.
    EXPECT_EQ(data()->GetLastUseLifeTime(), 2500);
    EXPECT_EQ(data()->getCurrentTime(), 2500);
    engine::Clock::reset();
}

// Past 2^31 ms (24.9 days of play) a 32-bit long would overflow: the stamp keeps the low 31 bits,
// the same on every processor.
TEST_F(UserDataTest, theLifeStampWrapsAt31BitsOnEveryProcessor) {
    engine::Clock::reset();
    engine::Clock::advance(25 * 24 * 3600.0);  // 2,160,000,000 ms = 2^31 + 12,516,352
    data()->SetUserLives(5);
    data()->reduceLives(1);
    EXPECT_EQ(data()->GetLastUseLifeTime(), 12516352L);
    EXPECT_EQ(data()->getCurrentTime(), 12516352L);
    engine::Clock::reset();
}

}  // namespace
