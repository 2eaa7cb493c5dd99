#include "kpx_StringUtil.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* name;
    std::string text;
    std::string sep;
    std::vector<std::string> parts;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }


class StringUtilSplit : public ::testing::TestWithParam<Case> {};

TEST_P(StringUtilSplit, KeepsItsOwnRules) {
    EXPECT_EQ(kpx_StringUtil::shareStringUtil()->split(GetParam().text, GetParam().sep), GetParam().parts);
}

INSTANTIATE_TEST_SUITE_P(
    kpx_StringUtil, StringUtilSplit,
    ::testing::Values(Case{"ScoreColour", "255;128;0", ";", {"255", "128", "0"}},
                      Case{"LeadingSeparatorEndsSplitting", ";255;0", ";", {";255;0"}},
                      Case{"DoubledSeparatorEndsSplitting", "a;;b", ";", {"a", ";b"}},
                      Case{"TrailingSeparatorGivesNoEmptyPart", "a;b;", ";", {"a", "b"}},
                      Case{"EmptyText", "", ";", {}},
                      Case{"NoSeparator", "Move", ",", {"Move"}},
                      Case{"LongSeparatorSkipsOneCharacter", "a::b", "::", {"a", ":b"}},
                      Case{"EmptySeparator", "ab", "", {"ab"}}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
