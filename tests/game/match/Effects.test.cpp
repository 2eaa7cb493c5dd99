// What removals and specials do around them: the five blasts with their scores, flashes and
// sounds, line blasts hit by a like blast, clearers set off by a blast or left without a colour,
// neighbour hits, tile and overlay hits, and the colour clearers' flights and waves.

#include <gtest/gtest.h>

#include <functional>

#include "MatchFixture.h"

namespace {

using kpxtest::level;

// No two neighbours alike: nothing matches until a test makes it.
const std::vector<std::string> kTiles5(5, "XXXXX");
const std::vector<std::string> kBoard5 = {"ABCDE", "CDEAB", "EABCD", "BCDEA", "DEABC"};

std::vector<std::string> withPiece(std::vector<std::string> board, int row, int col, char key) {
    board[row][col] = key;
    return board;
}

class Effects : public kpxtest::MatchTest {
protected:
    // One digit per cell: the Score written into the piece, in tens ('.' for none).
    static std::string scores(const kpx_Atlas* atlas) {
        return picture(atlas, [](const kpx_Obj* obj) {
            return obj && obj->getScore() ? static_cast<char>('0' + obj->getScore() / 10) : '.';
        });
    }

    // The movements of the flashes on the board.
    static std::vector<std::string> flashes(const kpx_Atlas* atlas) {
        std::vector<std::string> list;
        for (engine::Node* child : atlas->getChildren())
            if (auto* armature = dynamic_cast<engine::Armature*>(child); armature && child->getZOrder() == 30000)
                list.push_back(armature->getAnimation()->getCurrentMovementID());
        return list;
    }
};

struct BlastCase {
    const char* name;
    char clearerAtCentre;  // 'N' puts a colour clearer at (2, 2)
    std::function<void(kpx_RemoveLogic*, kpx_Atlas*)> fire;
    const char* scores;
    const char* marks;
    const char* flash;  // "" for none
    const char* sound;  // "" for none
};

class Blast : public Effects, public ::testing::WithParamInterface<BlastCase> {};

TEST_P(Blast, HitsItsCellsWithItsScoreFlashAndSound) {
    const BlastCase& c = GetParam();
    kpxtest::MatchAtlas* atlas =
        build(level(kTiles5, c.clearerAtCentre ? withPiece(kBoard5, 2, 2, c.clearerAtCentre) : kBoard5));
    c.fire(atlas->getLogic(), atlas);
    EXPECT_EQ(scores(atlas), rows(c.scores));
    EXPECT_EQ(marks(atlas), rows(c.marks));
    EXPECT_EQ(flashes(atlas), *c.flash ? std::vector<std::string>{c.flash} : std::vector<std::string>{});
    for (const char* name : {"skillH", "skillV", "skillHV", "skillX", "caiqiu"})
        EXPECT_EQ(countSounds(sounds, name), std::string(name) == c.sound ? 1 : 0) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Blast,
    ::testing::Values(
        BlastCase{"Row", 0, [](kpx_RemoveLogic* l, kpx_Atlas*) { l->ExplodeObjH(2, 2); }, "...../...../22222/...../.....",
                  "...../...../#####/...../.....", "kpx_Light_skill_H", "skillH"},
        BlastCase{"Column", 0, [](kpx_RemoveLogic* l, kpx_Atlas*) { l->ExplodeObjV(2, 2); },
                  "..2../..2../..2../..2../..2..", "..#../..#../..#../..#../..#..", "kpx_Light_skill_V", "skillV"},
        BlastCase{"Cross", 0, [](kpx_RemoveLogic* l, kpx_Atlas*) { l->ExplodeObjHV(2, 2); },
                  "..2../..2../22222/..2../..2..", "..#../..#../#####/..#../..#..", "kpx_Light_skill_HV", "skillHV"},
        BlastCase{"Diagonal", 0, [](kpx_RemoveLogic* l, kpx_Atlas*) { l->ExplodeObjX(2, 2); },
                  "1...1/.1.1./..2../.1.1./1...1", "#...#/.#.#./..#../.#.#./#...#", "kpx_Light_skill_X", "skillX"},
        BlastCase{"Bomb", 0, [](kpx_RemoveLogic* l, kpx_Atlas*) { l->ExplodeObjBOMB(2, 2, 1); },
                  "...../.333./.333./.333./.....", "...../.###./.###./.###./.....", "kpx_Light_skill_zhadan", ""},
        BlastCase{"BigBomb", 0, [](kpx_RemoveLogic* l, kpx_Atlas*) { l->ExplodeObjBOMB(2, 2, 2); },
                  "33333/33333/33333/33333/33333", "#####/#####/#####/#####/#####", "kpx_Light_skill_zhadan", ""},
        // Without a target the clearer takes the first matching piece around it: the D at (1, 1).
        BlastCase{"Clearer", 'N', [](kpx_RemoveLogic* l, kpx_Atlas* a) { l->UseSkill(a->getObj(2, 2), SKILL_NONE); },
                  "...5./.5.../....5/..5../5....", "...r./.r.../..r.r/..r../r....", "", "caiqiu"}),
    [](const ::testing::TestParamInfo<BlastCase>& p) { return p.param.name; });

TEST_F(Effects, BlastArmsRankTheirHitPiecesOutwardPassingOverGapsAndMarkedPieces) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXXXX"}, {"AB.CDE"}));
    atlas->getObj(0, 4)->setIsNeedRemove(true);
    atlas->getLogic()->ExplodeObjH(0, 1);
    std::string ranks;
    for (int c = 0; c < 6; ++c) {
        const kpx_Obj* obj = atlas->getObj(0, c);
        ranks += obj && obj->getScore() ? static_cast<char>('0' + obj->getRemoveIndex()) : '.';
    }
    EXPECT_EQ(ranks, "00.0.1");
}

TEST_F(Effects, ALineBlastHitByALikeBlastTurnsAcrossAndFiresThatWayWhenRemoved) {
    kpxtest::MatchAtlas* atlas = build(level(kTiles5, kBoard5), {".....", ".....", "-...-"});
    kpx_Obj* second = atlas->getObj(2, 4);
    atlas->getLogic()->CheckObj(atlas->getObj(2, 0), SKILL_NONE);
    EXPECT_EQ(second->getObjSkillType(), SKILL_V);
    EXPECT_EQ(marks(atlas), rows("...../...../#####/...../....."));
    frames(1);  // the marked blast's removal starts
    EXPECT_EQ(marks(atlas), rows("....#/....#/#####/....#/....#"));
    EXPECT_EQ(countSounds(sounds, "skillV"), 1);
}

TEST_F(Effects, ABlastReachingAClearerFiresItAtTheColourOfTheBlastCentre) {
    kpxtest::MatchAtlas* atlas = build(level(kTiles5, withPiece(kBoard5, 2, 3, 'N')));
    atlas->getLogic()->ExplodeObjH(2, 1);  // an A at the centre
    EXPECT_EQ(marks(atlas), rows("r..../...r./###r#/....r/..r.."));
    EXPECT_EQ(countSounds(sounds, "caiqiu"), 1);
}

// A blast reaching a clearer that is already on its way out: while its removal movement plays
// (the bomb of a wave of two clearers going off beside it), or while it waits in that wave.
struct LeavingClearerCase {
    const char* name;
    std::function<void(kpx_RemoveLogic*, kpx_Obj* clearer, kpx_Obj* other)> sendOff;
};

class LeavingClearer : public Effects, public ::testing::WithParamInterface<LeavingClearerCase> {};

TEST_P(LeavingClearer, IsLeftToItsRemovalAndTheBoardComesToRest) {
    kpxtest::MatchAtlas* atlas = build(level(kTiles5, withPiece(withPiece(kBoard5, 2, 3, 'N'), 4, 3, 'N')));
    kpx_Obj* clearer = atlas->getObj(2, 3);
    GetParam().sendOff(atlas->getLogic(), clearer, atlas->getObj(4, 3));
    ASSERT_TRUE(clearer->getIsRemoveing());
    const int clears = countSounds(sounds, "caiqiu");
    atlas->getLogic()->ExplodeObjH(2, 1);
    EXPECT_EQ(countSounds(sounds, "caiqiu"), clears);  // the clearer does not go off again
    ASSERT_TRUE(runUntilQuiet(atlas)) << marks(atlas);
    EXPECT_NE(atlas->getObj(2, 3), clearer);
}

INSTANTIATE_TEST_SUITE_P(
    Clearers, LeavingClearer,
    ::testing::Values(LeavingClearerCase{"RemovalPlaying",
                                         [](kpx_RemoveLogic* logic, kpx_Obj* clearer, kpx_Obj*) {
                                             logic->CheckObj(clearer, SKILL_NONE);
                                         }},
                      LeavingClearerCase{"WaitingInAWave",
                                         [](kpx_RemoveLogic* logic, kpx_Obj* clearer, kpx_Obj* other) {
                                             logic->removeALL(other, clearer);
                                         }}),
    [](const ::testing::TestParamInfo<LeavingClearerCase>& p) { return p.param.name; });

TEST_F(Effects, AClearerWithNoMatchingPieceAroundItStaysAndDoesNothing) {
    kpxtest::MatchAtlas* atlas = build(level({"XXXX", "XXXX", "XXXX"}, {"WWWA", "WNWW", "WWWW"}));
    kpx_Obj* clearer = atlas->getObj(1, 1);
    atlas->getLogic()->UseSkill(clearer, SKILL_NONE);
    EXPECT_TRUE(clearer->getIsUseSkill());
    EXPECT_EQ(clearer->getObjSkillType(), SKILL_COLOR);
    EXPECT_EQ(marks(atlas), rows("..../..../...."));
    EXPECT_EQ(countSounds(sounds, "caiqiu"), 0);
}

TEST_F(Effects, TheFlashLeavesTheBoardWhenItsMovementEnds) {
    kpxtest::MatchAtlas* atlas = build(level(kTiles5, kBoard5));
    atlas->getLogic()->ExplodeObjV(0, 0);
    atlas->getLogic()->PlayZhadan(atlas->getObj(4, 4));
    EXPECT_EQ(flashes(atlas), (std::vector<std::string>{"kpx_Light_skill_V", "kpx_zhadan_Remove"}));
    frames(31);
    EXPECT_TRUE(flashes(atlas).empty());
}

TEST_F(Effects, ALineRemovalBreaksTheCratesBesideIt) {
    kpxtest::MatchAtlas* atlas = build(level({"XXX", "XXX", "XXX"}, {"BWC", "AAA", "CVB"}));
    frames(4);  // "RemoveEnd"
    EXPECT_EQ(kinds(atlas), rows("B.C/.../CWB"));
    EXPECT_EQ(countSounds(sounds, "kpx_crate"), 1);
    EXPECT_EQ(countSounds(sounds, "kpx_crate2"), 1);
    EXPECT_EQ(countSounds(sounds, "crateBreak"), 2);
}

TEST_F(Effects, ARemovalDamagesTheGoalTileUnderIt) {
    kpxtest::MatchAtlas* atlas = build(level({"JXX", "XXX"}, {"AAA", "BCB"}));
    frames(1);
    EXPECT_EQ(atlas->removedGrids, std::vector<std::string>{"J"});
    EXPECT_EQ(countSounds(sounds, "jellyRemove"), 1);
}

// A basket takes no hit: the removal in its cell reaches the tile, so a red fruit removed there
// clears a carpet and any other colour leaves it; the emptied basket is refilled from above and
// holds its new piece.
TEST_F(Effects, ACarpetUnderABasketIsClearedByARedFruitRemovedInIt) {
    for (const auto& [pieces, cleared] : {std::pair{"BCB/AAA/CBC", std::vector<std::string>{"C"}},
                                          std::pair{"ACA/BBB/CAC", std::vector<std::string>{}}}) {
        SCOPED_TRACE(pieces);
        kpxtest::MatchAtlas* atlas = build(level({"XXX", "XCX", "XXX"}, kpxtest::split(pieces), {"...", ".R.", "..."}));
        const kpx_Obj* above = atlas->getObj(0, 1);
        frames(30);  // the tile's removal, which the pieces' rest does not wait for
        ASSERT_TRUE(runUntilQuiet(atlas)) << kinds(atlas);
        EXPECT_EQ(atlas->removedGrids, cleared);
        EXPECT_EQ(atlas->getGrid(1, 1)->getRecord().Key, cleared.empty() ? "C" : "X");
        ASSERT_NE(atlas->getSubjoin(1, 1), nullptr);
        EXPECT_EQ(atlas->getObj(1, 1), above) << kinds(atlas);
        atlas->removeFromParent();
    }
}

struct OverlayCase {
    char overlay;
    bool pieceStays;
    const char* next;  // the overlay left on the cell, "" for none
};

class OverlayHit : public Effects, public ::testing::WithParamInterface<OverlayCase> {};

TEST_P(OverlayHit, AnOverlayOnTheLineTakesTheHitAndKeepsThePieceUnlessItPassesIt) {
    const OverlayCase& c = GetParam();
    kpxtest::MatchAtlas* atlas =
        build(level({"XXX", "XXX"}, {"AAA", "BCB"}, {std::string(".") + c.overlay + ".", "..."}));
    kpx_Obj* held = atlas->getObj(0, 1);
    frames(4);  // the overlay's first frame event and the pieces' "RemoveEnd"
    EXPECT_EQ(atlas->getObj(0, 1) == held, c.pieceStays) << kinds(atlas);
    if (c.pieceStays) {
        EXPECT_FALSE(held->getIsRemoveing());
        EXPECT_FALSE(held->getIsNeedRemove());
    }
    const kpx_Subjoin* left = atlas->getSubjoin(0, 1);
    EXPECT_EQ(left ? left->getRecord().Key : "", c.next);
}

INSTANTIATE_TEST_SUITE_P(Hits, OverlayHit,
                         ::testing::Values(OverlayCase{'L', true, ""}, OverlayCase{'U', false, ""},
                                           OverlayCase{'I', true, "i"}));

TEST_F(Effects, AClearerSwappedWithARowBlastTurnsItsColourIntoRowBlastsThatFireWhenRemoved) {
    kpxtest::MatchAtlas* atlas = build(level(kTiles5, withPiece(kBoard5, 2, 2, 'N')), {".....", ".....", "...-."});
    std::vector<kpx_Obj*> colour;  // the C pieces
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            if (atlas->getObj(r, c)->getRecord().Key == "C") colour.push_back(atlas->getObj(r, c));
    frames(1);
    drag(atlas, 2, 2, 2, 3);
    EXPECT_EQ(atlas->moves, 1);
    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "caiqiu") > 0; }, 20));
    for (kpx_Obj* obj : colour) {
        EXPECT_TRUE(obj->getIsRemoveing());
        EXPECT_TRUE(obj->getIsRmoveBuff());
        EXPECT_EQ(obj->getScore(), 55);
    }
    // Each shows its row blast once its flight is over, and fires when its removal starts.
    ASSERT_TRUE(host->runUntil([&] { return countSounds(sounds, "skillH") >= static_cast<int>(colour.size()); }, 120))
        << countSounds(sounds, "skillH");
    ASSERT_TRUE(runUntilQuiet(atlas)) << kinds(atlas);
    EXPECT_EQ(kinds(atlas).find('.'), std::string::npos) << kinds(atlas);
}

TEST_F(Effects, TwoClearersClearEveryMatchingPieceInAWaveInCellOrder) {
    kpxtest::MatchAtlas* atlas = build(level(kTiles5, withPiece(withPiece(kBoard5, 2, 2, 'N'), 2, 3, 'N')));
    atlas->getLogic()->removeALL(atlas->getObj(2, 3), atlas->getObj(2, 2));
    EXPECT_EQ(marks(atlas), rows("rrrrr/rrrrr/rrrrr/rrrrr/rrrrr"));
    const auto started = [&](int index) { return atlas->getObj(index / 5, index % 5)->getRemoveStarts() > 0; };
    frames(11);  // the wave starts at 0.2 s and reaches cell i 0.02 s x i later
    EXPECT_FALSE(started(0));
    frames(2);
    EXPECT_TRUE(started(0));
    frames(9);
    EXPECT_FALSE(started(10));  // due at 0.4 s, frame 24
    frames(4);
    EXPECT_TRUE(started(10));
    frames(13);
    EXPECT_FALSE(started(24));  // due at 0.68 s
    frames(3);
    EXPECT_TRUE(started(24));
}

}  // namespace
