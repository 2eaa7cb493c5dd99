// The tap overlay: which areas a step's list cuts out and points at, and the text panel.
#include "tutorial/TutorialFixture.h"

#include "engine/nodes/LabelTTF.h"

namespace kpxtest {
namespace {

struct AreasCase {
    const char* name;
    // Comma-separated names. The overlay must still come up when none of them gives an area,
    // because the test asserts it before it counts.
    const char* areas;
    const char* more;  // further keys of the tap layer
    size_t cutOut;     // areas cut out, one arrow each
};

// gtest finds this by argument-dependent lookup, so a failing case is reported by its name and not
// as a dump of the struct.
void PrintTo(const AreasCase& c, std::ostream* out) { *out << c.name; }

class OverlayAreas : public TutorialTest, public ::testing::WithParamInterface<AreasCase> {};

TEST_P(OverlayAreas, CutOutAndPointAtWhatTheStepNames) {
    const AreasCase& c = GetParam();
    playTutorial(tapStep(1, c.areas, c.more));
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getAreas().size(), c.cutOut);
    // Arrows are ordinary children of the overlay, told apart by node name. Each match adds 1, so
    // "Move,Target" must reach 2, and a case with no areas must leave no stray arrow.
    size_t arrows = 0;
    for (const engine::Node* child : overlay()->getChildren())
        arrows += child->getName() == kpx_OverlayLayer::kArrowName;
    EXPECT_EQ(arrows, c.cutOut);
}

INSTANTIATE_TEST_SUITE_P(
    Lists, OverlayAreas,
    ::testing::Values(AreasCase{"movesAndGoals", "Move,Target", "", 2},
                      AreasCase{"timeInAMovesLevel", "Time", "", 0},  // the HUD set no time area
                      AreasCase{"noBombPiece", "Bomb,Clock", "", 0},
                      AreasCase{"gridWithoutCoordinates", "Grid", "", 0},
                      AreasCase{"gridCell", "Grid", R"(, "GridCoord": [2, 1])", 1},
                      AreasCase{"gridOffTheBoard", "Grid", R"(, "GridCoord": [5, 1])", 0},
                      AreasCase{"unknownNames", "Moves,Score", "", 0}));

// The lower-case b in "DbE" is at row 2, column 1, the cell looked up below. The upper-case B in
// the first row must not add a second area.
TEST_F(TutorialTest, ABombPieceIsFoundAndItsCellCutOut) {
    playTutorial(tapStep(1, "Bomb"), level({"XXX", "XXX", "XXX"}, {"ABA", "CAD", "DbE"}));
    ASSERT_EQ(overlay()->getAreas().size(), 1u);
    const engine::Vec2 cell = board_->positionOfItem(2, 1);
    EXPECT_TRUE(overlay()->getAreas().front().containsPoint(cell));
}

TEST_F(TutorialTest, TheTextPanelTakesItsDesignSizeAndColour) {
    playTutorial(tapStep(1));
    const engine::Node* panel = nullptr;
    for (const engine::Node* child : overlay()->getChildren())
        if (child->getName() == kpx_OverlayLayer::kPanelName) panel = child;
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->getContentSize().width, 360);  // the visible area is 720 x 1280
    EXPECT_FLOAT_EQ(panel->getContentSize().height, 200);
    // front() needs at least one child, and the label has to be the first one. The cast gives null
    // for another node type, which the next assertion catches before the label is used.
    const auto* label = dynamic_cast<const engine::LabelTTF*>(panel->getChildren().front());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), textOfLength(20));
    EXPECT_EQ(label->getColor(), (engine::Color3B{10, 20, 30}));
}

}  // namespace
}  // namespace kpxtest
