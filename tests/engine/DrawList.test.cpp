#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include "support/DrawListPrinter.h"
#include "support/EngineFixture.h"

namespace {

using namespace engine;

// For the textures some cases make (autoreleased, drained after each test).
class DrawListTest : public kpxtest::EngineTest {};

// One letter a command: q quad, S stencil, s stencil end, e clip end, C canvas, c canvas end.
std::vector<DrawCommand> commandsOf(const std::string& letters) {
    std::vector<DrawCommand> commands;
    for (char letter : letters) {
        switch (letter) {
            case 'q': commands.emplace_back(DrawQuad{}); break;
            case 'S': commands.emplace_back(StencilBegin{}); break;
            case 's': commands.emplace_back(StencilEnd{}); break;
            case 'e': commands.emplace_back(ClipEnd{}); break;
            case 'C': commands.emplace_back(CanvasBegin{}); break;
            case 'c': commands.emplace_back(CanvasEnd{}); break;
        }
    }
    return commands;
}

TEST_F(DrawListTest, BracketsPairUpWithTheirPartners) {
    std::vector<size_t> partner;
    // A canvas block holding a clip, then a clip whose stencil holds another clip.
    ASSERT_TRUE(matchBrackets(commandsOf("CqSqsqec" "SqSqsqeqse"), partner));
    std::vector<size_t> expected(18, 0);
    expected[0] = 7, expected[2] = 4, expected[4] = 6;
    expected[8] = 16, expected[10] = 12, expected[12] = 14, expected[16] = 17;
    EXPECT_EQ(partner, expected);
    EXPECT_TRUE(matchBrackets({}, partner));
}

TEST_F(DrawListTest, UnpairedBracketsAreRejected) {
    for (const char* letters : {"S", "Sqs", "s", "e", "c", "Sqe", "SsSe", "SCcse", "CSc", "CCcc"}) {
        std::vector<size_t> partner;
        EXPECT_FALSE(matchBrackets(commandsOf(letters), partner)) << letters;
    }
}

TEST_F(DrawListTest, CommandsCompareByValueAndTexturesByIdentity) {
    DrawQuad a;
    a.source = Rect(0, 0, 4, 4);
    a.transform.tx = 3;
    DrawQuad b = a;
    EXPECT_TRUE(DrawCommand(a) == DrawCommand(b));
    b.transform.tx = 3.5f;
    EXPECT_FALSE(DrawCommand(a) == DrawCommand(b));
    b = a;
    b.texture = Texture2D::createPicture("x.png", {4, 4}, false);
    EXPECT_FALSE(DrawCommand(a) == DrawCommand(b));
    EXPECT_FALSE(DrawCommand(a) == DrawCommand(DrawRect{}));
}

}  // namespace
