// Building a level attempt reuses parses: a layout file read again after the game scene's purge,
// and a level file read again (the gift box and then the board, every retry), are not parsed
// again when their text is unchanged. Over whole bot runs, every parse reused is made as well:
// each must give the same definition or document.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "bot/Autoplay.h"
#include "engine/ui/LayoutReader.h"
#include "kpx_LevelData.h"

namespace {

class QuietScansSceneBuild : public kpxtest::GameTest {
protected:
    void TearDown() override {
        engine::ui::LayoutReader::instance().setVerifyReusedParses(false);
        kpx_LevelData::setVerifyReusedParses(false);
        kpxtest::GameTest::TearDown();
    }
};

TEST_F(QuietScansSceneBuild, AReusedParseGivesWhatAFreshParseGives) {
    engine::ui::LayoutReader::instance().setVerifyReusedParses(true);
    kpx_LevelData::setVerifyReusedParses(true);
    play(4, 9, 3);
    const auto& layouts = engine::ui::LayoutReader::instance().reusedParseChecks();
    EXPECT_GT(layouts.verified, 10);
    EXPECT_EQ(layouts.mismatches, 0);
    EXPECT_GT(kpx_LevelData::reusedParseChecks().verified, 3);
    EXPECT_EQ(kpx_LevelData::reusedParseChecks().mismatches, 0);
}

}  // namespace
