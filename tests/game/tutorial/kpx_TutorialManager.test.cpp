// The tutorial manager through the game scene: board steps (what is disabled, raised and shown,
// the finger's swap taken and any other refused), tap steps, the order of steps, the skip
// button, and the refusals of pause while a tutorial runs; the hint panel's size and pictures;
// faulty tutorial data.
#include "tutorial/TutorialFixture.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/services/SettingsStore.h"
#include "kpx_Atlas.h"
#include "kpx_Grid.h"
#include "kpx_Skill.h"
#include "kpx_UserData.h"

namespace kpxtest {
namespace {

// ---- a board step --------------------------------------------------------------------------

TEST_F(TutorialTest, ABoardStepTakesOnlyTheFingersSwapAndEndsWhenTheBoardIsAtRest) {
    playTutorial(boardStep(kSwapRows()));
    ASSERT_NE(finger(), nullptr);
    EXPECT_NE(hintPanel(), nullptr);
    EXPECT_NE(skipButton(), nullptr);
    EXPECT_FALSE(tutorial()->isTutorialEnd());
    // '1' movable, '0' shown but held, 'x' held and left at its place in the drawing order.
    EXPECT_TRUE(enabled(0, 1));
    EXPECT_TRUE(enabled(1, 1));
    EXPECT_FALSE(enabled(0, 0));
    EXPECT_FALSE(enabled(2, 2));
    EXPECT_EQ(board_->getObj(0, 0)->getZOrder(), kpx_TutorialManager::kRaisedObjZOrder);
    EXPECT_EQ(board_->getGrid(0, 0)->getZOrder(), kpx_TutorialManager::kRaisedTileZOrder);
    EXPECT_EQ(board_->getObj(2, 2)->getZOrder(), kpx_Atlas::kObjZOrder);
    EXPECT_EQ(board_->getGrid(2, 2)->getZOrder(), kpx_Atlas::kGridZOrder);
    EXPECT_FALSE(pauses());

    swap(2, 0, 2, 1);  // held pieces
    swap(0, 0, 0, 1);  // a held piece onto a movable one
    frames(30);
    EXPECT_EQ(hud->getMovesLeft(), 5);
    swap(1, 1, 0, 1);
    EXPECT_EQ(hud->getMovesLeft(), 4);
    // Finger and hint go while the line is removed, before the board comes to rest.
    ASSERT_TRUE(host->runUntil([this] { return finger() == nullptr; }, 60));
    EXPECT_EQ(hintPanel(), nullptr);
    EXPECT_FALSE(isQuiet(board_));
    EXPECT_FALSE(tutorial()->isTutorialEnd());

    waitForRest();
    EXPECT_TRUE(tutorial()->isTutorialEnd());
    EXPECT_TRUE(tutorial()->isPauseTrue());
    EXPECT_TRUE(enabled(2, 2));
    EXPECT_TRUE(tutorial()->getMaskLayer()->getChildren().empty());
    EXPECT_TRUE(pauses());
}

TEST_F(TutorialTest, SkipGivesEveryPieceBackAtOnceAndAllowsThePause) {
    playTutorial(boardStep(kSwapRows()) + "," + tapStep(1));
    ASSERT_NE(skipButton(), nullptr);
    tapOn(skipButton());
    EXPECT_EQ(played("btnClick"), 1);
    EXPECT_TRUE(tutorial()->isTutorialEnd());
    EXPECT_EQ(finger(), nullptr);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_TRUE(enabled(r, c)) << r << ", " << c;
    EXPECT_TRUE(tutorial()->getMaskLayer()->getChildren().empty());
    EXPECT_TRUE(pauses());
    swap(2, 0, 2, 1);  // any swap is the player's again: this one makes no line
    waitForRest();
    swap(1, 1, 0, 1);
    EXPECT_EQ(hud->getMovesLeft(), 4);
    waitForRest();
    EXPECT_EQ(overlay(), nullptr);  // the later steps do not come
}

TEST_F(TutorialTest, ABoardStepFollowedByATapStepRestoresTheBoardBeforeTheOverlay) {
    playTutorial(boardStep(kSwapRows()) + "," + tapStep(1));
    swap(1, 1, 0, 1);
    waitForRest();
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(finger(), nullptr);
    EXPECT_TRUE(tutorial()->getMaskLayer()->getChildren().empty());
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            EXPECT_TRUE(enabled(r, c));
            EXPECT_EQ(board_->getObj(r, c)->getZOrder(), kpx_Atlas::kObjZOrder);
            EXPECT_EQ(board_->getGrid(r, c)->getZOrder(), kpx_Atlas::kGridZOrder);
        }
    }
    EXPECT_FALSE(tutorial()->isTutorialEnd());
    EXPECT_FALSE(pauses());
    tapScreen();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_TRUE(tutorial()->isTutorialEnd());
    EXPECT_TRUE(pauses());
}

// Where putting every tile back to kGridZOrder in cell order leaves the board's children: the
// others as they are, the tiles in cell order closing the run of that z-order.
std::vector<engine::Node*> tilesPutBack(const kpx_Atlas& board) {
    std::vector<engine::Node*> tiles;
    for (int r = 0; r < board.getRows(); ++r)
        for (int c = 0; c < board.getCols(); ++c)
            if (kpx_Grid* tile = board.getGrid(r, c)) tiles.push_back(tile);
    std::vector<engine::Node*> order;
    for (engine::Node* child : board.getChildren())
        if (std::find(tiles.begin(), tiles.end(), child) == tiles.end()) order.push_back(child);
    auto runEnd = std::find_if(order.begin(), order.end(),
                               [](const engine::Node* n) { return n->getZOrder() > kpx_Atlas::kGridZOrder; });
    order.insert(runEnd, tiles.begin(), tiles.end());
    return order;
}

TEST_F(TutorialTest, TilesPutBackAfterTheSwapCloseTheirZOrderInCellOrderWhateverCameBetween) {
    playTutorial(boardStep(kSwapRows()));
    kpx_Atlas& board = *board_;
    kpx_Grid* corner = board.getGrid(0, 0);
    const std::pair<const char*, std::function<void()>> changes[] = {
        {"raised tiles", [] {}},
        {"nothing since", [] {}},
        {"a node of the tiles' z-order added after them",
         [&] { board.addChild(engine::Node::create(), kpx_Atlas::kGridZOrder); }},
        {"a tile arriving anew, as a replaced one does",
         [&] {
             corner->retain();
             board.removeChild(corner, false);
             board.addChild(corner, kpx_Atlas::kGridZOrder);
             board.setGrid(0, 0, corner);
             corner->release();
         }},
    };
    for (const auto& [what, change] : changes) {
        change();
        const std::vector<engine::Node*> expected = tilesPutBack(board);
        tutorial()->resetGridsZOrder();
        EXPECT_EQ(board.getChildren(), expected) << what;
    }
}

// The idle hint and the boosters wait for the tutorial's end.
TEST_F(TutorialTest, NoIdleHintAndNoBoosterWhileATutorialRuns) {
    engine::SettingsStore::instance().setIntegerForKey(kpx_keys::ProCont(PROP_CHUIZI).c_str(), 2);  // a drag, no dialog
    playTutorial(boardStep(kSwapRows()));
    ASSERT_FALSE(board_->getSkills().empty());
    const kpx_Skill* hammer = board_->getSkills().front();
    engine::Touch onHammer(0, hammer->getParent()->convertToWorldSpace(hammer->getPosition()));
    ASSERT_EQ(board_->skillAt(onHammer.getLocation()), hammer);
    EXPECT_FALSE(board_->ccTouchBegan(&onHammer));
    frames(330);  // past the hint's five seconds
    EXPECT_EQ(countSounds(sounds, "tips"), 0);

    tapOn(skipButton());
    EXPECT_TRUE(board_->ccTouchBegan(&onHammer));
    board_->ccTouchEnded(&onHammer);
    EXPECT_TRUE(host->runUntil([this] { return countSounds(sounds, "tips") > 0; }, 330));
}

// ---- tap steps -------------------------------------------------------------------------------

class TapStepPages : public TutorialTest, public ::testing::WithParamInterface<int> {};

// N pages take N taps: page k shows after k taps, the last tap closes and the next step starts
// (here there is none, so the tutorial ends). Swaps meanwhile go to the overlay.
TEST_P(TapStepPages, EachTapShowsTheNextPageAndTheLastOneClosesTheOverlay) {
    const int pages = GetParam();
    playTutorial(tapStep(pages));
    for (int page = 0; page < pages; ++page) {
        ASSERT_NE(overlay(), nullptr) << page;
        EXPECT_EQ(overlay()->getShownPage(), page);
        EXPECT_EQ(overlay()->getCloseOnTap(), page == pages - 1);
        EXPECT_FALSE(tutorial()->isTutorialEnd());
        EXPECT_FALSE(pauses());
        tapScreen();
    }
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(tutorial()->getTapLayerShown());
    EXPECT_TRUE(tutorial()->isTutorialEnd());
    EXPECT_TRUE(pauses());
}

INSTANTIATE_TEST_SUITE_P(Pages, TapStepPages, ::testing::Values(1, 3));

TEST_F(TutorialTest, WhileTheOverlayIsUpTheBoardTakesNoSwap) {
    playTutorial(tapStep(2));
    swap(1, 1, 0, 1);
    frames(30);
    EXPECT_EQ(hud->getMovesLeft(), 5);
    EXPECT_EQ(overlay()->getShownPage(), 1);  // the drag's touch was a tap on the overlay
}

TEST_F(TutorialTest, ATapStepThenABoardStepShowsTheBoardStepOnTheClosingTap) {
    playTutorial(tapStep(1) + "," + boardStep(kSwapRows()));
    EXPECT_EQ(finger(), nullptr);
    tapScreen();
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_NE(finger(), nullptr);
    EXPECT_FALSE(enabled(2, 2));
    EXPECT_EQ(tutorial()->getStepIndex(), 2);
}

// ---- the hint panel ------------------------------------------------------------------------

struct HintCase {
    const char* text;
    float height;  // panelHeight 200, + 32 for every 20 bytes past 44
};

class HintPanelHeight : public TutorialTest, public ::testing::WithParamInterface<HintCase> {};

TEST_P(HintPanelHeight, GrowsByALineForEveryTwentyBytesPastFortyFour) {
    playTutorial(boardStep(kSwapRows(), GetParam().text));
    ASSERT_NE(hintPanel(), nullptr);
    EXPECT_FLOAT_EQ(hintPanel()->getContentSize().height, GetParam().height);
    EXPECT_FLOAT_EQ(hintPanel()->getContentSize().width, 500);
}

INSTANTIATE_TEST_SUITE_P(Texts, HintPanelHeight,
                         ::testing::Values(HintCase{"t44", 200}, HintCase{"t64", 232}, HintCase{"t84", 264}));

TEST_F(TutorialTest, APicturePanelOfTwoRowsAndThreeColumnsIsOneAndAHalfBoxHeightsWide) {
    writeTutorial(boardStep(kSwapRows(), "t44",
                            R"({"left": {"bottom": ["AqA", "AAA"], "middle": [], "top": ["A"]},)"
                            R"( "right": {"bottom": ["A"], "middle": [], "top": []},)"
                            R"( "lhengCnt": 2, "lshuCnt": 3, "rhengCnt": 1, "rshuCnt": 1})"),
                  120);
    play(threeByThree(), moves(5), kLevel);
    startPlay();
    ASSERT_NE(hintPanel(), nullptr);
    std::vector<engine::Node*> boxes;
    for (engine::Node* child : hintPanel()->getChildren())
        if (child->getContentSize().height == 120) boxes.push_back(child);
    ASSERT_EQ(boxes.size(), 2u);
    const engine::Node* left = boxes[0]->getAnchorPoint().x == 0 ? boxes[0] : boxes[1];
    EXPECT_FLOAT_EQ(left->getContentSize().width, 180);
    const engine::Node* picture = left->getChildren().front();
    EXPECT_FLOAT_EQ(picture->getContentSize().width, 180);
    EXPECT_FLOAT_EQ(picture->getContentSize().height, 120);
    // Cells of 60: the bottom row's third cell and the top row's first one.
    const engine::Node* cornerCell = picture->getChildByTag(1 * 3 + 2);
    ASSERT_NE(cornerCell, nullptr);
    EXPECT_FLOAT_EQ(cornerCell->getPositionX(), 150);
    EXPECT_FLOAT_EQ(cornerCell->getPositionY(), 30);
    const engine::Node* topLeft = picture->getChildByTag(0);
    ASSERT_NE(topLeft, nullptr);
    EXPECT_FLOAT_EQ(topLeft->getPositionY(), 90);
    EXPECT_EQ(topLeft->getChildren().size(), 1u);  // its top-layer picture
    EXPECT_EQ(picture->getChildByTag(1), nullptr);  // 'q' names no picture: nothing
}

// ---- faulty data ---------------------------------------------------------------------------

struct MarksCase {
    const char* name;
    const char* rows;
    bool finger;
};

void PrintTo(const MarksCase& c, std::ostream* out) { *out << c.name; }

class FingerMarks : public TutorialTest, public ::testing::WithParamInterface<MarksCase> {};

// A step needs exactly two '1' cells; otherwise it says so and shows the finger only with two
// points or more (between the first two).
TEST_P(FingerMarks, OtherThanTwoSwapCellsIsADataError) {
    engine::LogCapture log;
    playTutorial(boardStep(GetParam().rows));
    EXPECT_TRUE(log.contains("tutorial data error"));
    EXPECT_EQ(finger() != nullptr, GetParam().finger);
    EXPECT_FALSE(tutorial()->isTutorialEnd());  // the step still shows
}

INSTANTIATE_TEST_SUITE_P(Steps, FingerMarks,
                         ::testing::Values(MarksCase{"none", R"(["000", "xxx", "xxx"])", false},
                                           MarksCase{"one", R"(["010", "xxx", "xxx"])", false},
                                           MarksCase{"three", R"(["111", "xxx", "xxx"])", true}));

struct FileCase {
    const char* name;
    const char* content;  // of the level's tutorial file; null: no file
};

void PrintTo(const FileCase& c, std::ostream* out) { *out << c.name; }

class UnusableTutorialFile : public TutorialTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(UnusableTutorialFile, PlaysWithoutATutorialAndThePauseWorks) {
    writeTutorial(boardStep(kSwapRows()));
    char name[64];
    std::snprintf(name, sizeof name, "tutorial_%04d.json", kLevel);
    const std::filesystem::path file = m_scratch / "kpx_Doc_JSON" / name;
    if (GetParam().content) {
        std::ofstream(file) << GetParam().content;
    } else {
        std::filesystem::remove(file);
    }
    play(threeByThree(), moves(5), kLevel);
    startPlay();
    EXPECT_FALSE(tutorial()->getIsTutorial());
    EXPECT_TRUE(tutorial()->isTutorialEnd());
    EXPECT_EQ(finger(), nullptr);
    EXPECT_TRUE(pauses());
}

INSTANTIATE_TEST_SUITE_P(Files, UnusableTutorialFile,
                         ::testing::Values(FileCase{"missing", nullptr}, FileCase{"notJson", "{\"steps\": ["},
                                           FileCase{"notAnObject", "[1, 2]"}));

TEST_F(TutorialTest, ALevelWithoutATutorialPlaysAsAnyLevel) {
    writeTutorial(boardStep(kSwapRows()));
    play(threeByThree(), moves(5), kLevel + 1);
    startPlay();
    EXPECT_TRUE(tutorial()->isTutorialEnd());
    EXPECT_TRUE(enabled(2, 2));
    EXPECT_TRUE(pauses());
}

}  // namespace
}  // namespace kpxtest
