#include "kpx_ConfigData.h"

#include <gtest/gtest.h>

#include "data/DataFixture.h"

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

}  // namespace
