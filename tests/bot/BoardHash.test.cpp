// The board hash is the fingerprint that replays carry from one build or processor to another:
// its values are pinned here, so that a byte read with another sign or an integer of another width
// shows on every architecture the suite runs on.
#include <gtest/gtest.h>

#include "BotFixture.h"
#include "bot/BoardHash.h"

namespace {

using kpxtest::BotTest;

struct HashCase {
    const char* name;
    const char* pieces;
    const char* overlays;
    const char* specials;
    const char* expected;
};

void PrintTo(const HashCase& c, std::ostream* out) { *out << c.name; }

class PinnedHash : public BotTest, public ::testing::WithParamInterface<HashCase> {};

TEST_P(PinnedHash, IsTheSameOnEveryProcessor) {
    const HashCase& c = GetParam();
    EXPECT_EQ(kpxbot::hashText(kpxbot::boardHash(*board(c.pieces, c.overlays, c.specials))), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Boards, PinnedHash,
    ::testing::Values(HashCase{"Pieces", "ABAC/CADB/DCBD", "", "", "574b84a04d11fa04"},
                      HashCase{"WithOverlays", "ABAC/CADB/DCBD", "..../.L../U...", "", "41cb8df001de714b"},
                      HashCase{"WithSpecials", "ABCD/CDAB/ABCD", "", "-|../..../....", "ecf823484d562bc9"},
                      HashCase{"WithACrate", "AWAC/CADB/DCBD", "", "", "188f8380ec163317"}),
    [](const ::testing::TestParamInfo<HashCase>& param) { return std::string(param.param.name); });

}  // namespace
