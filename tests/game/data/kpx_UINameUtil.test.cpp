/*
 * Looks up interface texts by key once initData has loaded the table, and checks that a second
 * initData leaves the loaded texts as they are.
 */
#include "kpx_UINameUtil.h"

#include <gtest/gtest.h>

#include "data/DataFixture.h"

namespace {

class UINameUtil : public kpxtest::DataTest {};

TEST_F(UINameUtil, TheFirstTextOfAKeyWinsAndAMissingKeyIsEmpty) {
    kpx_UINameUtil* texts = kpx_UINameUtil::sharedUINameUtil();
    texts->initData();
    EXPECT_EQ(texts->getUIName("hello"), "Hello, player");
    EXPECT_EQ(texts->getChineseName("hello"), "Hello, player");
    EXPECT_EQ(texts->getUIName("quote"), "Say \"go\" to start");
    EXPECT_EQ(texts->getUIName("missing"), "");
}

TEST_F(UINameUtil, TheTableIsReadOnce) {
    kpx_UINameUtil* texts = kpx_UINameUtil::sharedUINameUtil();
    // The lookup doesn't load the table by itself. This needs a singleton that an earlier test
    // hasn't filled.
    EXPECT_EQ(texts->getUIName("hello"), "") << "nothing before initData";
    texts->initData();
    // A second read of the table would show up as a text for "late".
    writeFile("kpx_Doc_CSV/kpxTutorial.csv", "late,text\n");
    texts->initData();
    EXPECT_EQ(texts->getUIName("late"), "");
    EXPECT_EQ(texts->getUIName("hello"), "Hello, player");
}

}  // namespace
