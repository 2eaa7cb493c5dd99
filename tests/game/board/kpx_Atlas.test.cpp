/*
 * Builds whole boards from small text levels and checks what stands on them: cell geometry on
 * several screens, random starting pieces, gifts, the state stamp, the background mask, touches
 * and bad level data. The usual path is that `level` makes the level text, `buildBoard` turns it
 * into a `RecordingAtlas`, and the test reads the cells back through the atlas getters or
 * `describe`. Level data sits in the `kpx_LevelData` singleton and gift settings in static members
 * of `kpx_ConfigData`, so whatever the starting board depends on has to be set before the build.
 */
#include "kpx_Atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "BoardFixture.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/nodes/Texture2D.h"
#include "kpx_LevelData.h"
#include "kpx_Skill.h"

namespace {

using kpxtest::BoardTest;
using kpxtest::level;
using kpxtest::LevelText;
using kpxtest::RecordingAtlas;

// Counts the piece nodes on the stage, whether or not a cell still points at them, so a piece
// taken out of its cell but left as a child shows up as a surplus. The cast gives null for tiles
// and other children, which then add 0.
int piecesOnBoard(const kpx_Atlas* atlas) {
    int n = 0;
    for (engine::Node* child : atlas->getChildren()) n += dynamic_cast<kpx_Obj*>(child) != nullptr;
    return n;
}

// ---- geometry --------------------------------------------------------------------------------

struct GeometryCase {
    // Becomes part of the gtest case name, so it has to be unique within the suite and free of
    // spaces and punctuation.
    const char* name;
    engine::Size frame;
    engine::ResolutionPolicy policy;
    int cols;
    float cellSize;
    engine::Vec2 firstCell;  // centre of (0, 0)
    float lastColumnX;       // centre x of (0, cols - 1)
};

class Geometry : public BoardTest, public ::testing::WithParamInterface<GeometryCase> {};

TEST_P(Geometry, EightCellsAcrossTheSmallerDirectionFromTheLeft) {
    const GeometryCase& c = GetParam();
    // Both calls come before the build because the layout is measured against the visible size. A
    // 1280 x 1280 frame under FixedHeight gives a visible width of 1280 instead of the design's
    // 720.
    director().setFrameSize(c.frame);
    director().setDesignResolutionSize(720, 1280, c.policy);
    RecordingAtlas* atlas = buildBoard(level({std::string(c.cols, 'X')}, {std::string(c.cols, '.')}));
    EXPECT_FLOAT_EQ(atlas->getPropPanel()->getPositionY(), 80);  // the bar picture is 260 high
    // The booster bar spans the screen, its four buttons spread over it as on a phone.
    const engine::Rect bar = atlas->getPropPanel()->boundingBox();
    const float width = director().getVisibleSize().width;
    EXPECT_FLOAT_EQ(bar.minX(), 0);
    EXPECT_FLOAT_EQ(bar.maxX(), width);
    const std::vector<engine::Node*>& buttons = atlas->getPropPanel()->getChildren();
    std::vector<float> across;
    // The child order of the bar is taken as the order from left to right; children that are not
    // buttons are passed over.
    for (const engine::Node* button : buttons)
        if (dynamic_cast<const kpx_Skill*>(button)) across.push_back(button->getPositionX() / width);
    // Shares of the visible width, not pixels, so one table serves all screens: 0.15 is x = 108 on
    // a width of 720 and x = 192 on 1280.
    const float expected[] = {0.15f, 0.38f, 0.61f, 0.845f};
    ASSERT_EQ(across.size(), 4u);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(across[i], expected[i], 1e-5) << i;
    EXPECT_FLOAT_EQ(atlas->getCellSize(), c.cellSize);
    EXPECT_EQ(atlas->positionOfItem(0, 0), c.firstCell);
    EXPECT_FLOAT_EQ(atlas->positionOfItem(0, c.cols - 1).x, c.lastColumnX);
    // The tile node itself must stand where the formula puts it; the checks above look at the
    // computed positions alone.
    EXPECT_EQ(atlas->getGrid(0, c.cols - 1)->getPosition(), atlas->positionOfItem(0, c.cols - 1));
}

// The centres follow from the cell size and the 300 kept free above the board. For "design" the
// first x is (720 - 8 x 80) / 2 + 40 = 80, its y is 1280 - 300 - 40 = 940, and the last column is
// at 80 + 7 x 80 = 640. For "tall" the cells are 720 / 8 = 90 wide, so the first centre is (45,
// 1600 - 300 - 45 = 1255) and the last x is 45 + 7 x 90 = 675.
INSTANTIATE_TEST_SUITE_P(
    Screens, Geometry,
    ::testing::Values(
        // B = 1280 - 300 - (80 + 260) = 640 fits the width: cells of 80, centred.
        GeometryCase{"design", {720, 1280}, engine::ResolutionPolicy::ShowAll, 8, 80, {80, 940}, 640},
        // A 7-column board takes the first seven of the eight laid-out columns.
        GeometryCase{"sevenColumns", {720, 1280}, engine::ResolutionPolicy::ShowAll, 7, 80, {80, 940}, 560},
        // Taller: B = 960 is more than the width, so the width sets the cells.
        GeometryCase{"tall", {720, 1600}, engine::ResolutionPolicy::FixedWidth, 8, 90, {45, 1255}, 675},
        // Wider: B = 640 again, centred in 1280.
        GeometryCase{"wide", {1280, 1280}, engine::ResolutionPolicy::FixedHeight, 8, 80, {360, 940}, 920}),
    [](const ::testing::TestParamInfo<GeometryCase>& param) { return std::string(param.param.name); });

// ---- the starting board ----------------------------------------------------------------------

class StartingBoard : public BoardTest, public ::testing::WithParamInterface<long> {};

// The one random cell is (0, 2). An A there would complete AAA in the top row, so the draw has to
// be repeated until it gives C. The AAA in the bottom row is written in the level and must
// survive, since given pieces are not checked for runs.
TEST_P(StartingBoard, RandomPiecesThatWouldMakeARunAreDrawnAgainAndGivenOnesStay) {
    engine::HeadlessHost::seed(GetParam());
    LevelText text = level({"XXX", "XXX", "XXX"}, {"AA@", "BCB", "AAA"});
    // With even chances for A and C, some seeds are likely to draw the refused A first, which is
    // the path under test.
    text.spawn = R"({"A": 50, "C": 50})";
    RecordingAtlas* atlas = buildBoard(text);
    EXPECT_EQ(describe(atlas), "\nAAC\nBCB\nAAA\n");
    EXPECT_EQ(piecesOnBoard(atlas), 9);  // the pieces drawn in vain are gone
}

// Range leaves out its end, so the seeds run from 1 to 12. The board must come out the same for
// each of them.
INSTANTIATE_TEST_SUITE_P(Seeds, StartingBoard, ::testing::Range(1L, 13L));

// The spawn table offers nothing but A, so no number of draws can avoid the run. The build has to
// give up after some tries, keep the A and report it once, instead of looping for ever.
TEST_F(StartingBoard, ACellThatCannotAvoidARunKeepsOneWithOneLogLine) {
    engine::LogCapture log;
    LevelText text = level({"XXX"}, {"AA@"});
    text.spawn = R"({"A": 1})";
    RecordingAtlas* atlas = buildBoard(text);
    EXPECT_EQ(describe(atlas), "\nAAA\n");
    EXPECT_EQ(log.count("the run stays"), 1);
    EXPECT_EQ(piecesOnBoard(atlas), 3);
}

// The return value tells the caller whether to draw again: true means the new piece made a run and
// was removed, false means that it stayed or that there is no such cell.
TEST_F(StartingBoard, ResetObjAnswersWhetherTheNewPieceMadeARun) {
    LevelText text = level({"XXX"}, {"AA."});
    text.spawn = R"({"A": 1})";
    RecordingAtlas* atlas = buildBoard(text);
    EXPECT_TRUE(atlas->resetObj(0, 2));
    EXPECT_EQ(atlas->getObj(0, 2), nullptr);  // taken away again: the cell holds no freed piece
    EXPECT_EQ(piecesOnBoard(atlas), 2);
    // The chances are read from the singleton when a piece is drawn, so a change here reaches the
    // next `resetObj` without building the board again.
    kpx_LevelData::getInstance()->m_spawnChances = {{"C", 1}};
    EXPECT_FALSE(atlas->resetObj(0, 2));
    EXPECT_EQ(describe(atlas), "\nAAC\n");
    EXPECT_FALSE(atlas->resetObj(5, 5));  // off the board
}

// ---- gifts -----------------------------------------------------------------------------------

class Gifts : public BoardTest {
protected:
    // Colours are numbered from 0 for "A", so 5 stands for "F". `GameInitGiftFinish` is left alone
    // here, because the tests read from it what the build decided.
    static void giveGift(int skillType, int colour, int count) {
        kpx_ConfigData::GameCanGift = true;
        kpx_ConfigData::GameGiftSkillType = skillType;
        kpx_ConfigData::GameGiftCondType = colour;
        kpx_ConfigData::GameGiftCount = count;
    }
    // Returns cells as one number, row x columns + column, so (1, 1) on a board four columns wide
    // is 5. Callers turn it back with / and % by the same column count.
    static std::set<int> specialCells(const kpx_Atlas* atlas, SkillType type) {
        std::set<int> cells;
        for (int r = 0; r < atlas->getRows(); ++r)
            for (int c = 0; c < atlas->getCols(); ++c)
                if (const kpx_Obj* obj = atlas->getObj(r, c); obj && obj->getObjSkillType() == type)
                    cells.insert(r * atlas->getCols() + c);
        return cells;
    }
};

class ColourClearerGift : public Gifts, public ::testing::WithParamInterface<long> {};

TEST_P(ColourClearerGift, GoesToDistinctRandomCellsAwayFromTheTutorialCells) {
    engine::HeadlessHost::seed(GetParam());
    giveGift(4, 0, 3);
    // Level 905 has a tutorial whose first step marks (0, 1), (0, 2), (1, 0) and (1, 2).
    RecordingAtlas* atlas = buildBoard(level({"XXXX", "XXXX", "XXXO"}, {"@@@@", "@@@A", "B@@@"}), 905);
    // Of the twelve cells, 7 (A) and 8 (B) have given pieces, 11 is a hole, and the tutorial holds
    // 1, 2, 4 and 6. That leaves these five for the three gifts.
    const std::set<int> candidates = {0, 3, 5, 9, 10};
    const std::set<int> clearers = specialCells(atlas, SKILL_COLOR);
    // A set drops duplicates, but two gifts on the same cell would also leave fewer than three
    // special pieces, so the size proves that the cells are distinct.
    EXPECT_EQ(clearers.size(), 3u) << describe(atlas);
    for (int cell : clearers) {
        EXPECT_TRUE(candidates.count(cell)) << cell << describe(atlas);
        // A colour clearer is a piece with a key of its own, so the gift replaces the record too,
        // unlike a blast, which keeps the colour of its piece.
        EXPECT_EQ(atlas->getObj(cell / 4, cell % 4)->getRecord().Key, "N");
    }
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, ColourClearerGift, ::testing::Range(1L, 25L));

// With given pieces in all cells there is nowhere to put a clearer. The gift must stay whole, and
// `GameInitGiftFinish` must stay false, since that flag hands gifts over to pieces created later.
TEST_F(Gifts, AColourClearerGiftWithoutRandomCellsWaits) {
    giveGift(4, 0, 2);
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"ACD"}));
    EXPECT_TRUE(specialCells(atlas, SKILL_COLOR).empty());
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, 2);
    EXPECT_TRUE(kpx_ConfigData::GameCanGift);
    EXPECT_FALSE(kpx_ConfigData::GameInitGiftFinish);
}

// When the build finds no piece of the wanted colour, it keeps the count and sets
// `GameInitGiftFinish`. From then on, creating a piece of that colour uses up one gift.
TEST_F(Gifts, AColourGiftWithNoPieceOfItsColourGoesToPiecesCreatedLater) {
    giveGift(1, 5, 2);  // row blasts for "F"
    LevelText text = level({"XXX"}, {"A@D"});
    RecordingAtlas* atlas = buildBoard(text);
    EXPECT_TRUE(specialCells(atlas, SKILL_H).empty());
    EXPECT_TRUE(kpx_ConfigData::GameInitGiftFinish);
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, 2);
    // The piece is created but not put on the board, which shows that creation alone takes the
    // gift, bringing the count from 2 to 1.
    EXPECT_EQ(kpx_Obj::create(0, 0, "F", true)->getObjSkillType(), SKILL_H);
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, 1);
}

struct ColourGiftCase {
    std::vector<std::string> pieces;
    int gifts;
    size_t specials;
    // Gifts still open after the build: gifts minus pieces of the colour, but not below 0.
    int left;
};

class ColourGift : public Gifts, public ::testing::WithParamInterface<ColourGiftCase> {};

TEST_P(ColourGift, GoesToAsManyDistinctPiecesOfItsColourAsThereAre) {
    const ColourGiftCase& c = GetParam();
    giveGift(3, 0, c.gifts);  // diagonal blasts for "A"
    // The tile rows are made to match the number of piece rows, since a level whose lists differ
    // in length would be refused.
    RecordingAtlas* atlas = buildBoard(level(std::vector<std::string>(c.pieces.size(), "XXX"), c.pieces));
    const std::set<int> blasts = specialCells(atlas, SKILL_X);
    EXPECT_EQ(blasts.size(), c.specials) << describe(atlas);
    for (int cell : blasts) EXPECT_EQ(atlas->getObj(cell / 3, cell % 3)->getRecord().Key, "A");
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, c.left);
    // Both flags stay up exactly while gifts are left over. With 3 gifts for two A pieces one
    // remains, so later pieces can still receive it; with none left both must be down.
    EXPECT_EQ(kpx_ConfigData::GameInitGiftFinish, c.left > 0);
    EXPECT_EQ(kpx_ConfigData::GameCanGift, c.left > 0);
}

// The second board has five A pieces and no run. Two gifts therefore test the choice among more
// pieces than needed, and five gifts test that each piece is hit exactly once.
INSTANTIATE_TEST_SUITE_P(Counts, ColourGift,
                         ::testing::Values(ColourGiftCase{{"ACD", "DCA"}, 3, 2, 1},  // fewer pieces than gifts
                                           ColourGiftCase{{"ACA", "DAC", "ADA"}, 2, 2, 0},
                                           ColourGiftCase{{"ACA", "DAC", "ADA"}, 5, 5, 0}));

// ---- the state stamp -------------------------------------------------------------------------

// The match engine and gravity keep an answer while the stamp stands: every change they read must
// move it, and a set that changes nothing must not (or no answer would ever be kept).
TEST_F(BoardTest, EveryChangeThePerFrameLogicReadsMovesTheStateStampAndNoOtherSetDoes) {
    RecordingAtlas* atlas = buildBoard(level({"XXX", "XXX"}, {"ABC", "DE."}, {"...", "..L"}));
    kpx_Obj* a = atlas->getObj(0, 0);
    kpx_Obj* b = atlas->getObj(0, 1);
    // The order of the cases matters, because each one starts from the state the one before it
    // left. "Marked again", for instance, changes nothing only because "marked" ran first, and the
    // cell emptied in the third case was filled in the first.
    const struct {
        const char* change;
        std::function<void()> apply;
        bool moves;
    } cases[] = {
        {"piece into a cell", [&] { atlas->setObj(1, 2, a); }, true},
        {"the same piece into its cell", [&] { atlas->setObj(1, 2, a); }, false},
        {"cell emptied", [&] { atlas->setObj(1, 2, nullptr); }, true},
        {"tile taken out", [&] { atlas->setGrid(0, 2, nullptr); }, true},
        {"overlay taken out", [&] { atlas->setSubjoin(1, 2, nullptr); }, true},
        {"row", [&] { a->setRow(1); }, true},
        {"the same row", [&] { a->setRow(1); }, false},
        {"column", [&] { a->setCol(2); }, true},
        {"left out", [&] { a->setIgnoreCheck(true); }, true},
        {"special kind", [&] { a->setObjSkillType(SKILL_H); }, true},
        {"marked", [&] { a->setIsNeedRemove(true); }, true},
        {"marked again", [&] { a->setIsNeedRemove(true); }, false},
        {"being removed", [&] { a->setIsRemoveing(true); }, true},
        {"tile being removed", [&] { atlas->getGrid(1, 1)->setIsRemoveing(true); }, true},
        {"a score, which no frame reads", [&] { a->setScore(50); }, false},
        {"piece taken off the board", [&] { atlas->removeChild(b); }, true},
    };
    for (const auto& c : cases) {
        // Only a difference is checked, not its size, so a single change may move the stamp by
        // more than one step.
        const uint64_t before = kpx_StateStamp::now();
        c.apply();
        EXPECT_EQ(kpx_StateStamp::now() != before, c.moves) << c.change;
    }
    // Taking the piece off the stage through `removeChild` must also clear its cell, or the cell
    // would point at a freed piece.
    EXPECT_EQ(atlas->getObj(0, 1), nullptr);
}

// ---- the mask --------------------------------------------------------------------------------

class Mask : public BoardTest {};

// The clip is inverted with a threshold of 0, so its children are drawn where the stencil has no
// picture. The playable cells in the stencil therefore cut the background away, and a hole lets it
// show through.
TEST_F(Mask, TheBackgroundShowsOnlyOutsideThePlayableCellsWithTheFrameOverIt) {
    RecordingAtlas* atlas = buildBoard(level({"XXX", "XOX", "XXX"}, {"...", "...", "..."}));
    engine::ClippingNode* clip = atlas->getBgClip();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->getZOrder(), kpx_Atlas::kBgClipZOrder);
    EXPECT_EQ(atlas->getBgSprite()->getParent(), clip);
    EXPECT_TRUE(clip->isInverted());
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0);

    // Both pictures are window-sized canvases, turned upright over the window.
    auto* stencil = dynamic_cast<engine::Sprite*>(clip->getStencil());
    ASSERT_NE(stencil, nullptr);
    engine::Sprite* frame = nullptr;
    // The clip node holds the background and the frame picture, so the child that is not the
    // background is taken as the frame.
    for (engine::Node* child : clip->getChildren())
        if (child != atlas->getBgSprite()) frame = dynamic_cast<engine::Sprite*>(child);
    ASSERT_NE(frame, nullptr);
    for (engine::Sprite* picture : {stencil, frame}) {
        ASSERT_TRUE(picture->getTexture() && picture->getTexture()->isCanvas());
        EXPECT_EQ(picture->getTexture()->getContentSize(), engine::Size(720, 1280));
        EXPECT_EQ(picture->getPosition(), engine::Vec2(360, 640));
        // Half a turn together with a horizontal flip equals one vertical flip, which turns a
        // picture stored upside down the right way up without mirroring left and right.
        EXPECT_FLOAT_EQ(picture->getRotation(), 180);
        EXPECT_TRUE(picture->isFlipX());
        ASSERT_EQ(picture->getTexture()->getCanvas().drawings.size(), 1u);
    }

    // The stencil holds the playable cells; the frame holds every cell with its frame pictures.
    const auto tilesOf = [](engine::Sprite* picture) {
        // A failed cast is kept as null instead of being skipped, so the sizes checked below count
        // all children and the null check finds a stray node.
        std::vector<kpx_Grid*> tiles;
        for (engine::Node* child : picture->getTexture()->getCanvas().drawings[0].node->getChildren())
            tiles.push_back(dynamic_cast<kpx_Grid*>(child));
        return tiles;
    };
    const std::vector<kpx_Grid*> cells = tilesOf(stencil);
    // Nine cells less the hole in the middle.
    ASSERT_EQ(cells.size(), 8u);
    for (kpx_Grid* tile : cells) {
        ASSERT_NE(tile, nullptr);
        EXPECT_FALSE(tile->getIsNull());
        EXPECT_EQ(tile->getPosition(), atlas->positionOfItem(tile->getRow(), tile->getCol()));
        // Stencil tiles carry no frame pictures: these reach past the cell and would cut away
        // background beside it.
        EXPECT_EQ(tile->getBlank()->getChildrenCount(), 0u);
    }
    const std::vector<kpx_Grid*> all = tilesOf(frame);
    ASSERT_EQ(all.size(), 9u);
    // The tiles come row by row, so index 4 of a 3 x 3 board is the centre (1, 1), the hole, and
    // index 0 is the top left corner.
    EXPECT_EQ(all[4]->getRecord().Key, "O");
    EXPECT_EQ(all[4]->getBlank()->getChildrenCount(), 4u);  // the hole's borders
    EXPECT_EQ(all[0]->getBlank()->getChildrenCount(), 5u);  // a board corner
}

// ---- touches ---------------------------------------------------------------------------------

class StubLogic : public kpx_RemoveLogic {
public:
    // The object goes to the autorelease pool, so a test must not delete it.
    static StubLogic* create() {
        auto* logic = new StubLogic();
        logic->autorelease();
        return logic;
    }
    // Counts the call before answering, so refused touches are counted as well.
    bool TouchBegan(engine::Touch*) override {
        ++began;
        return accept;
    }
    void TouchMoved(engine::Touch*) override { ++moved; }
    void TouchEnded(engine::Touch*) override { ++ended; }

    bool accept = true;
    int began = 0, moved = 0, ended = 0;
};

class Touches : public BoardTest {};

TEST_F(Touches, TheEngineHearsEveryTouchFirst) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"ACD"}));
    StubLogic* logic = StubLogic::create();
    atlas->useLogic(logic);
    engine::Touch touch(0, atlas->positionOfItem(0, 0));
    // The logic's answer must come back from `ccTouchBegan` unchanged. Both attempts reach the
    // logic, which is why `began` ends at 2 although one touch was refused.
    logic->accept = false;
    EXPECT_FALSE(atlas->ccTouchBegan(&touch));
    logic->accept = true;
    EXPECT_TRUE(atlas->ccTouchBegan(&touch));
    atlas->ccTouchMoved(&touch);
    atlas->ccTouchEnded(&touch);
    EXPECT_EQ(logic->began, 2);
    EXPECT_EQ(logic->moved, 1);
    EXPECT_EQ(logic->ended, 1);
}

TEST_F(Touches, ABoosterButtonAnswersInItsBoxRaisedByTenAndFifteenTaller) {
    RecordingAtlas* atlas = buildBoard(level({"XXX"}, {"ACD"}));
    const std::vector<kpx_Skill*>& skills = atlas->getSkills();
    ASSERT_EQ(skills.size(), 4u);
    // The kinds are consecutive enum values in button order, so reordering either one breaks the
    // match between a button and its booster.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(skills[i]->getKind(), PROP_CHUIZI + i);
    const engine::Size box = skills[0]->getContentSize();
    // The bar is 720 wide with its centre at (360, 80): the hammer sits at x = 108.
    const float left = skills[0]->getPositionX() - box.width / 2;
    // The touch box starts 10 above the lower edge of the picture and is 15 taller than it, so it
    // ends 25 above the upper edge. For a picture 100 high that is 40 to 155 instead of 30 to 130.
    const float bottom = 80 - box.height / 2 + 10;
    const float top = bottom + box.height + 15;
    // The points lie on the edges and just past them: the corner (left, top) still counts, while
    // one unit further up, left or down hits nothing. The last point is far above the bar.
    const std::pair<engine::Vec2, const kpx_Skill*> cases[] = {
        {{108, bottom + 1}, skills[0]},   {{left, top}, skills[0]},        {{108, top + 1}, nullptr},
        {{left - 1, 100}, nullptr},       {{108, bottom - 1}, nullptr},    {{720 * 0.38f, 100}, skills[1]},
        {{720 * 0.61f, 100}, skills[2]},  {{720 * 0.845f, 100}, skills[3]}, {{360, 900}, nullptr},
    };
    for (const auto& [point, skill] : cases) EXPECT_EQ(atlas->skillAt(point), skill) << point.x << ", " << point.y;
}

// ---- bad level files -------------------------------------------------------------------------

struct BadLevelCase {
    const char* name;
    int width;
    int height;
    // Counts codes in the whole list, not per row.
    int tiles;  // codes in each list (-1: width x height)
    bool refused;
};

class BadLevel : public BoardTest, public ::testing::WithParamInterface<BadLevelCase> {
protected:
    // A board of the given size whose lists hold `codes` codes each (plain cells, random pieces).
    static std::string levelJson(int width, int height, int codes) {
        // All codes go into a single inner row whatever the board's width is. The 9 x 9 case is
        // still accepted, so the loader goes by the total number of codes and not by the shape of
        // the rows.
        std::string row = "[";
        for (int i = 0; i < codes; ++i) row += i ? ", \"X\"" : "\"X\"";
        std::string pieces = "[", overlays = "[";
        for (int i = 0; i < codes; ++i) {
            pieces += i ? ", \"@\"" : "\"@\"";
            overlays += i ? ", \"@\"" : "\"@\"";
        }
        return R"({"board": {"visibleSize": {"width": )" + std::to_string(width) + R"(, "height": )" +
               std::to_string(height) + R"(}, "tiles": [)" + row + R"(]], "pieces": [)" + pieces +
               R"(]], "subjoin": [)" + overlays + R"(]]}, "gemSpawnChance": {"A": 1, "B": 1, "C": 1}})";
    }
};

TEST_P(BadLevel, IsRefusedLikeAMalformedFileOrBuildsExactlyItsCells) {
    const BadLevelCase& c = GetParam();
    // A good 3 x 3 level is loaded first, so that a refused file has a known previous level to
    // fall back on.
    writeLevel(901, level({"XXX", "XXX", "XXX"}, {"@@@", "@@@", "@@@"}));
    buildBoard(901)->removeFromParent();
    writeLevelJson(902, levelJson(c.width, c.height, c.tiles < 0 ? c.width * c.height : c.tiles));
    engine::LogCapture log;
    RecordingAtlas* atlas = buildBoard(902);
    // For the lists that are too short or too long this line is the real proof: their size is 3 x
    // 3 like the previous level's, so the counts below would be the same either way.
    EXPECT_EQ(log.count("the previous level stays"), c.refused ? 1 : 0);
    const int cols = c.refused ? 3 : c.width;
    const int rows = c.refused ? 3 : c.height;
    EXPECT_EQ(atlas->getCols(), cols);
    EXPECT_EQ(atlas->getRows(), rows);
    EXPECT_EQ(piecesOnBoard(atlas), cols * rows);
    // Runs the per-frame logic on the finished board, which must cope with a board of no cells as
    // well as with a full one.
    frames(2);
}

// The limits are tested from both sides: 81 cells pass and 90 do not, and 8 or 10 codes fail where
// 9 are needed. A board of 0 x 0 with empty lists is consistent and therefore accepted.
INSTANTIATE_TEST_SUITE_P(Files, BadLevel,
                         ::testing::Values(BadLevelCase{"moreThan81Cells", 10, 9, -1, true},
                                           BadLevelCase{"negativeWidth", -1, 3, 0, true},
                                           BadLevelCase{"negativeHeight", 3, -4, 0, true},
                                           BadLevelCase{"shortLists", 3, 3, 8, true},
                                           BadLevelCase{"longLists", 3, 3, 10, true},
                                           BadLevelCase{"empty", 0, 0, 0, false},
                                           BadLevelCase{"nineByNine", 9, 9, -1, false}),
                         [](const ::testing::TestParamInfo<BadLevelCase>& param) { return std::string(param.param.name); });

// The lists are cut after loading, past the loader's length check, so the build itself has to deal
// with them. A cell needs both a tile and a piece code: six tiles and four pieces leave cells 0 to
// 3.
TEST_F(BadLevel, CellsThatTheCodeListsDoNotReachAreHoles) {
    writeLevel(901, level({"XXX", "XXX", "XXX"}, {"ACD", "DCA", "CDA"}, {"L..", "...", "..L"}));
    buildBoard(901)->removeFromParent();
    kpx_LevelData* data = kpx_LevelData::getInstance();
    data->m_tileCodes.resize(6);
    data->m_pieceCodes.resize(4);
    engine::LogCapture log;
    RecordingAtlas* atlas = buildBoard(999);  // no such file: the shortened level stays
    // One line covers all five cells, not one line each.
    EXPECT_EQ(log.count("cells without codes are holes"), 1);
    EXPECT_EQ(describe(atlas), "\nACD\nD..\n...\n");
    for (int cell = 4; cell < 9; ++cell) EXPECT_TRUE(atlas->getGrid(cell / 3, cell % 3)->getIsNull()) << cell;
    EXPECT_NE(atlas->getSubjoin(0, 0), nullptr);
    // The overlay list is still complete and names an overlay for this cell, but a hole gets none.
    EXPECT_EQ(atlas->getSubjoin(2, 2), nullptr);
    frames(2);
}

// Writing into the level data directly gets past the limit of 81 cells that applies to files. Cell
// storage, tutorial marks and gift choice must therefore size themselves by the board and not by
// that limit.
TEST_F(BadLevel, ABoardOfMoreThan81CellsGivenDirectlyIsBuiltWholeWithItsTutorialAndGifts) {
    writeLevel(901, level({"XXX"}, {"@@@"}));
    buildBoard(901)->removeFromParent();
    kpx_LevelData* data = kpx_LevelData::getInstance();
    data->m_boardSize = engine::Size(10, 10);
    data->m_tileCodes.assign(100, "X");
    data->m_pieceCodes.assign(100, "@");
    data->m_subjoinCodes.assign(100, "@");
    kpx_ConfigData::GameCanGift = true;
    kpx_ConfigData::GameGiftSkillType = 4;
    kpx_ConfigData::GameGiftCount = 3;
    RecordingAtlas* atlas = buildBoard(905);  // a tutorial level without a level file
    EXPECT_EQ(piecesOnBoard(atlas), 100);
    // The last cell, number 99, well beyond the 81 that a file may have.
    EXPECT_NE(atlas->getObj(9, 9), nullptr);
    EXPECT_EQ(kpx_ConfigData::GameGiftCount, 0);
    frames(2);
}

}  // namespace
