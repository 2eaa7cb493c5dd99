/*
 * Tables of inputs and expected results pin down how split and wrap of the shared string helper
 * behave at their edges. Each row runs as a test of its own, named after the row, and compares one
 * returned value with the expected one.
 */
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
// GoogleTest finds this by argument type and prints the row's name when a test fails.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }


class StringUtilSplit : public ::testing::TestWithParam<Case> {};

TEST_P(StringUtilSplit, KeepsItsOwnRules) {
    EXPECT_EQ(kpx_StringUtil::shareStringUtil()->split(GetParam().text, GetParam().sep), GetParam().parts);
}

// An empty rest adds no part, and a separator at the front ends the splitting with the rest kept
// whole: "a;;b" gives "a", then ";b" stays as it is. A match skips one character whatever the
// separator's length, so "a::b" leaves ":b".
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

struct WrapCase {
    const char* name;
    std::string text;
    size_t lineChars;
    std::string lines;
};

class StringUtilWrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(StringUtilWrap, BreaksAtSpacesWithinTheLineLength) {
    EXPECT_EQ(kpx_StringUtil::shareStringUtil()->wrap(GetParam().text, GetParam().lineChars), GetParam().lines);
}

// The limit is inclusive: "Line up three" has exactly 13 characters and stays whole, while adding
// " fruits" would make 20.
INSTANTIATE_TEST_SUITE_P(
    kpx_StringUtil, StringUtilWrap,
    ::testing::Values(WrapCase{"FitsOnOneLine", "Line up three.", 20, "Line up three."},
                      WrapCase{"BreaksBeforeTheWordThatOverflows", "Line up three fruits", 13, "Line up three\nfruits"},
                      WrapCase{"ALongWordKeepsALineOfItsOwn", "a extraordinarily b", 5, "a\nextraordinarily\nb"},
                      WrapCase{"ALineBreakInTheTextStays", "one\ntwo three", 20, "one\ntwo three"},
                      WrapCase{"RunsOfSpacesCountAsOne", "a   b", 20, "a b"},
                      WrapCase{"EmptyText", "", 10, ""}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

}  // namespace
