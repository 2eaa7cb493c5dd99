/*
 * Exercises file lookup through an ordered list of search roots, using real files in a temporary
 * directory that is made before a test and removed after it. The fixture writes two overlapping
 * roots and registers both, so a test can tell from the contents which root answered. The tests
 * then vary the search list, the kind of name and the bytes stored. Where a read is meant to fail,
 * captured log lines are counted along with the empty result.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/services/FileUtils.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

// Two asset roots: "x.txt" is in both, "y.txt" only in the second, "z" is a directory in the first
// and a file in the second.
class FileUtilsTest : public testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/kpx-fileutils-XXXXXX";
        // mkdtemp replaces the X's in the buffer it is given, so the pattern has to be a writable
        // array and not a pointer to a literal.
        m_root = ::mkdtemp(pattern);
        write("first/x.txt", "x from first");
        write("second/x.txt", "x from second");
        write("second/y.txt", "y from second");
        fs::create_directories(m_root / "first/z");
        write("second/z", "z file");
        // One root is given without a closing slash and one with it. The expected full paths hold
        // a single slash either way, so joining must not double it.
        m_files.setSearchPaths({dir("first"), dir("second") + "/"});
    }
    void TearDown() override { fs::remove_all(m_root); }

    void write(const std::string& relative, const std::string& contents) {
        fs::create_directories((m_root / relative).parent_path());
        std::ofstream(m_root / relative, std::ios::binary) << contents;
    }
    std::string dir(const std::string& relative) const { return (m_root / relative).string(); }

    fs::path m_root;
    engine::FileUtils m_files;
};

TEST_F(FileUtilsTest, NamesResolveToTheFirstSearchPathHoldingAFile) {
    EXPECT_EQ(m_files.fullPathForFilename("x.txt"), dir("first/x.txt"));
    EXPECT_EQ(m_files.fullPathForFilename("y.txt"), dir("second/y.txt"));
    // The directory "first/z" comes earlier in the search order but is passed over, because it is
    // not a file.
    EXPECT_EQ(m_files.fullPathForFilename("z"), dir("second/z"));
    EXPECT_EQ(m_files.getStringFromFile("x.txt"), "x from first");

    m_files.setSearchPaths({dir("second")});
    // An added path goes behind those already set, so "second" still answers first for x.txt.
    m_files.addSearchPath(dir("first"));
    EXPECT_EQ(m_files.searchPaths().size(), 2u);
    EXPECT_EQ(m_files.getStringFromFile("x.txt"), "x from second");
}

TEST_F(FileUtilsTest, AnAbsolutePathIsUsedAsItStands) {
    m_files.setSearchPaths({});
    const std::string absolute = dir("second/y.txt");
    EXPECT_EQ(m_files.fullPathForFilename(absolute), absolute);
    EXPECT_TRUE(m_files.isFileExist(absolute));
    EXPECT_EQ(m_files.getStringFromFile(absolute), "y from second");
}

TEST_F(FileUtilsTest, WholeFilesComeBackByteForByte) {
    // The explicit length of 11 keeps the bytes after the embedded zero; without it the string
    // would end after "a".
    const std::string bytes("a\0b\r\n\xff\x80 end", 11);
    write("second/blob.bin", bytes);
    const std::vector<unsigned char> data = m_files.getDataFromFile("blob.bin");
    EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
    EXPECT_EQ(m_files.getStringFromFile("blob.bin"), bytes);
}

TEST_F(FileUtilsTest, AMissingFileComesBackUnchangedAndReadsEmptyWithOneLogLine) {
    // Four ways to fail: a relative name in no root, an absolute name that does not exist, an
    // absolute name of a directory, and an empty name.
    const std::string names[] = {"missing.txt", dir("first/missing.txt"), dir("first/z"), ""};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        engine::LogCapture capture;
        EXPECT_EQ(m_files.fullPathForFilename(name), name);
        EXPECT_FALSE(m_files.isFileExist(name));
        EXPECT_TRUE(m_files.getStringFromFile(name).empty());
        EXPECT_TRUE(m_files.getDataFromFile(name).empty());
        // Four calls but two lines: one for each read, none for resolving the name or asking
        // whether it exists.
        ASSERT_EQ(capture.lines().size(), 2u);
        EXPECT_EQ(capture.count("\"" + name + "\""), 2);
    }
}

TEST_F(FileUtilsTest, TheWritablePathEndsWithASlash) {
    m_files.setWritablePath(dir("data"));
    EXPECT_EQ(m_files.writablePath(), dir("data") + "/");
    m_files.setWritablePath(dir("data") + "/");
    EXPECT_EQ(m_files.writablePath(), dir("data") + "/");
}

}  // namespace
