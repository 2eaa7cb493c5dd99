#include "kpx_ConfigData.h"

#include <gtest/gtest.h>

#include <ostream>

#include "data/DataFixture.h"
#include "engine/core/Log.h"
#include "kpx_LevelScene.h"
#include "kpx_flopLogic.h"

namespace {

// The table reads its file when it is created: each test makes a fresh one on its own paths.
class ConfigData : public kpxtest::DataTest {
protected:
    void TearDown() override {
        resetConfig();
        DataTest::TearDown();
    }
    static void resetConfig() {
        delete kpx_ConfigData::SharedConfigData();
        for (int& price : kpx_ConfigData::gold) price = 0;
    }
    kpx_ConfigData* freshConfig() {
        resetConfig();
        return kpx_ConfigData::SharedConfigData();
    }
};

// Fixture: "chanzi" twice (prices 25 then 35), "daodan" with the price "abc", no "pingzi".
TEST_F(ConfigData, TheFirstValueOfAKeyAndTheLastPriceOfABoosterStand) {
    kpx_ConfigData* config = freshConfig();
    EXPECT_EQ(config->getValueByKey("chuizi"), "Hammer, for one piece");
    EXPECT_EQ(config->getValueByKey("chanzi"), "Shovel");
    EXPECT_EQ(config->getValueByKey("max_level"), "7");
    EXPECT_EQ(config->getValueByKey("speed"), "");
    EXPECT_EQ(config->getValueByKey("Key"), "") << "the header row is no entry";
    EXPECT_EQ(kpx_ConfigData::gold[0], 15);
    EXPECT_EQ(kpx_ConfigData::gold[1], 35);
    EXPECT_EQ(kpx_ConfigData::gold[2], 0);
    EXPECT_EQ(kpx_ConfigData::gold[3], 0);
}

TEST_F(ConfigData, AMissingTableGivesEmptyValuesAndNoPrices) {
    useSearchPaths({m_scratch});
    EXPECT_EQ(freshConfig()->getValueByKey("max_level"), "");
    for (int price : kpx_ConfigData::gold) EXPECT_EQ(price, 0);
}

// A setting the game cannot play with reads as its fallback, with one log line: "max_level" 0
// or no number (a map without levels), "speed" 0 or huge (falls that take no time or for ever).
struct SettingCase {
    const char* key;
    const char* value;  // nullptr: no row
    float read;         // the level count, or the fall factor 4 / speed
    bool logged;
};
void PrintTo(const SettingCase& c, std::ostream* out) { *out << c.key << " " << (c.value ? c.value : "(no row)"); }

class PlayableSetting : public ConfigData, public ::testing::WithParamInterface<SettingCase> {};

TEST_P(PlayableSetting, IsReadAsItsFallbackWhenTheGameCannotPlayWithIt) {
    const SettingCase& c = GetParam();
    writeFile("kpx_Doc_CSV/kpxconfig.csv",
              std::string("Key,Value,Price\n") + (c.value ? std::string(c.key) + "," + c.value + ",\n" : ""));
    freshConfig();
    engine::LogCapture log;
    const auto read = [&] {
        if (std::string(c.key) == "max_level") return static_cast<float>(kpx_LevelScene::levelCount());
        const float factor = kpx_flopLogic::create(nullptr)->getFallFactor();
        engine::AutoreleasePool::instance().drain();  // no frame runs here to drain it
        return factor;
    };
    EXPECT_FLOAT_EQ(read(), c.read);
    EXPECT_FLOAT_EQ(read(), c.read);
    EXPECT_EQ(log.lines().size(), c.logged ? 1u : 0u) << "logged once";
}

INSTANTIATE_TEST_SUITE_P(
    Config, PlayableSetting,
    ::testing::Values(SettingCase{"max_level", "15", 15, false}, SettingCase{"max_level", nullptr, 99, false},
                      SettingCase{"max_level", "9999", 9999, false}, SettingCase{"max_level", "0", 99, true},
                      SettingCase{"max_level", "-3", 99, true}, SettingCase{"max_level", "abc", 99, true},
                      SettingCase{"max_level", "15.5", 99, true}, SettingCase{"max_level", "", 99, true},
                      SettingCase{"max_level", "99999999999999999999", 99, true},
                      SettingCase{"speed", "2", 2, false}, SettingCase{"speed", "40", 0.1f, false},
                      SettingCase{"speed", "41", 4, true}, SettingCase{"speed", "1000000", 4, true},
                      SettingCase{"speed", "0", 4, true}, SettingCase{"speed", "fast", 4, true}));

}  // namespace
