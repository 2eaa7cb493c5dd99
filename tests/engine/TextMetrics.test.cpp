/*
 * Pins down UTF-8 decoding, malformed bytes included, and text measurement with a stub width of 1
 * per character.
 */
#include "engine/nodes/TextMetrics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(TextMetrics, DecodesUtf8AndReplacesEachMalformedByte) {
    struct Case {
        std::string text;
        std::vector<char32_t> codes;
    };
    // A sequence cut short gives one U+FFFD per byte, and a bad lead byte doesn't swallow the
    // parenthesis after it.
    for (const Case& c : {Case{"a", {U'a'}}, Case{"\xc3\xa9", {0xe9}}, Case{"关", {0x5173}},
                          Case{"\xf0\x9f\x98\x80", {0x1f600}}, Case{"\x80", {0xfffd}},
                          Case{"\xe5\x85", {0xfffd, 0xfffd}}, Case{"\xc3(", {0xfffd, U'('}}, Case{"", {}}}) {
        EXPECT_EQ(engine::decodeUtf8(c.text), c.codes) << c.text;
    }
}

TEST(TextMetrics, MeasuresTheWidestLineAndCountsEveryLine) {
    auto unit = [](char32_t) { return 1.0f; };
    // The trailing newline opens a third, empty line: 3 x 10 = 30.
    EXPECT_EQ(engine::measureLines("abc\nde\n", 10, unit), engine::Size(3, 30));
    EXPECT_EQ(engine::measureLines("", 10, unit), engine::Size(0, 10));
}

}  // namespace
