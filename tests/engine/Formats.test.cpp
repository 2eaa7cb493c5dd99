/*
 * Keeps the format documentation and the JSON files in step. The fenced json blocks are cut out of
 * FORMATS.md, and each file checked must equal one of them character for character. Two
 * environment variables give the directories to read from, and the test stops early when either is
 * unset.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string readFile(const std::string& path) {
    // A path that cannot be opened yields an empty string and no error, which is why the test
    // checks texts for emptiness before looking them up.
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// The json code blocks of a markdown file, in order.
std::vector<std::string> jsonBlocks(const std::string& markdown) {
    std::vector<std::string> blocks;
    // The opening mark includes its newline and the closing mark does not, so a block keeps its
    // last line break: "```json\n{}\n```" gives "{}\n". A file matches only if it ends the same
    // way.
    const std::string open = "```json\n", close = "```";
    for (size_t at = markdown.find(open); at != std::string::npos; at = markdown.find(open, at)) {
        size_t start = at + open.size();
        size_t end = markdown.find(close, start);
        // A block that is never closed is dropped, and the blocks found before it are still
        // returned.
        if (end == std::string::npos) break;
        blocks.push_back(markdown.substr(start, end - start));
        at = end + close.size();
    }
    return blocks;
}

bool containsBlock(const std::vector<std::string>& blocks, const std::string& text) {
    for (const auto& b : blocks)
        if (b == text) return true;
    return false;
}

}  // namespace

// The samples in the authors' documentation are the files the tests load, word for word.
TEST(Formats, TheDocumentedSamplesAreTheTestedFiles) {
    const char* resources = std::getenv("KPX_RESOURCES");
    const char* testResources = std::getenv("KPX_TEST_RESOURCES");
    ASSERT_TRUE(resources && testResources);
    std::vector<std::string> blocks = jsonBlocks(readFile(std::string(resources) + "/FORMATS.md"));
    for (const char* sample : {"/armature/sample.json", "/ui/sample.json"}) {
        std::string text = readFile(std::string(testResources) + sample);
        ASSERT_FALSE(text.empty()) << sample;
        EXPECT_TRUE(containsBlock(blocks, text)) << sample << " is not in FORMATS.md as it stands";
    }
    const std::string tutorial = readFile(std::string(resources) + "/kpx_Doc_JSON/tutorial_0001.json");
    ASSERT_FALSE(tutorial.empty());
    EXPECT_TRUE(containsBlock(blocks, tutorial)) << "level 1's tutorial is not in FORMATS.md as it stands";
}
