/*
 * Checks that EncrytionUtil::XORM scrambles a range of a string in place with a repeating key,
 * answering 0 when it ran and -1 when it refused. Whole texts go through scrambleAll, partial
 * ranges and bad arguments straight to XORM. Since XOR undoes itself, one function serves both
 * directions, and a second pass with the same range and key gives the text back.
 */
#include "EncrytionUtil.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const char* kKey = "qmvtk";

// The last position is inclusive, hence size minus one.
int scrambleAll(std::string& text, const char* key = kKey) {
    return EncrytionUtil::XORM(text, 0, static_cast<int>(text.size()) - 1, key);
}

TEST(EncrytionUtil, scramblingTwiceGivesBackEveryNonNulByteAtEveryKeyPosition) {
    // Shifting the run of bytes 1 to 255 by 0 to 4 places against the five-letter key brings each
    // byte value under each key byte.
    for (int shift = 0; shift < 5; ++shift) {
        SCOPED_TRACE(shift);
        std::string text(static_cast<size_t>(shift), 'x');
        for (int b = 1; b < 256; ++b) text += static_cast<char>(b);
        std::string scrambled = text;
        ASSERT_EQ(scrambleAll(scrambled), 0);
        EXPECT_EQ(scrambled.size(), text.size());
        EXPECT_EQ(scrambled.find('\0'), std::string::npos);
        EXPECT_NE(scrambled, text);
        std::string back = scrambled;
        ASSERT_EQ(scrambleAll(back), 0);
        EXPECT_EQ(back, text);
    }
}

// A byte XORed with itself would be NUL, so it is left unscrambled, and the second pass skips it
// again. Here q0v1k turns into q]vEk and back.
TEST(EncrytionUtil, aByteEqualToItsKeyByteStaysAsItIsBothWays) {
    std::string text = "q0v1k";  // key bytes at 0, 2 and 4
    ASSERT_EQ(scrambleAll(text), 0);
    EXPECT_EQ(text[0], 'q');
    EXPECT_EQ(text[1], '0' ^ 'm');
    EXPECT_EQ(text[2], 'v');
    EXPECT_EQ(text[3], '1' ^ 't');
    EXPECT_EQ(text[4], 'k');
    ASSERT_EQ(scrambleAll(text), 0);
    EXPECT_EQ(text, "q0v1k");

    std::string key = kKey;
    ASSERT_EQ(scrambleAll(key), 0);
    EXPECT_EQ(key, kKey);
}

// The key index counts from the first position of the range: in the range 2 to 4, position 2 takes
// 'a', not 'c'.
TEST(EncrytionUtil, theKeyStartsAtTheFirstPositionOfTheRangeAndWraps) {
    struct Case {
        const char* text;
        int first, last;
        const char* key;
        std::string expected;
    };
    const Case cases[] = {
        {"00000", 2, 4, "abcde", std::string("00") + char('0' ^ 'a') + char('0' ^ 'b') + char('0' ^ 'c')},
        {"0000000", 0, 6, "ab",
         std::string() + char('0' ^ 'a') + char('0' ^ 'b') + char('0' ^ 'a') + char('0' ^ 'b') + char('0' ^ 'a') +
             char('0' ^ 'b') + char('0' ^ 'a')},
        {"000", 1, 1, "z", std::string("0") + char('0' ^ 'z') + "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string text = c.text;
        EXPECT_EQ(EncrytionUtil::XORM(text, c.first, c.last, c.key), 0);
        EXPECT_EQ(text, c.expected);
    }
}

TEST(EncrytionUtil, aRangeOutsideTheTextOrAnEmptyKeyLeavesTheTextAlone) {
    struct Case {
        const char* what;
        const char* text;
        int first, last;
        const char* key;
    };
    const Case cases[] = {
        {"negative first", "12345", -1, 3, kKey},
        {"last at the length", "12345", 0, 5, kKey},
        {"first after last", "12345", 3, 2, kKey},
        {"empty key", "12345", 0, 4, ""},
        {"null key", "12345", 0, 4, nullptr},
        {"empty text, whole range", "", 0, -1, kKey},
        {"empty text, first byte", "", 0, 0, kKey},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = c.text;
        EXPECT_EQ(EncrytionUtil::XORM(text, c.first, c.last, c.key), -1);
        EXPECT_EQ(text, c.text);
    }
}

}  // namespace
