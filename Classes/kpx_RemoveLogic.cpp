/*
 * Builds the engine for a play mode and carries out what a removal does to the rest of the board.
 * UseExplodeObj hits the neighbours and the tile, then sets off the piece's special through
 * CheckSkill and UseSkill, whose blasts mark or fire further pieces. Colour clears take a slower
 * road: they reserve pieces with IsRemoveing, and delayed call-backs end in laterRemoveCallback,
 * which lifts the reservation and starts the removal. The flags on the pieces are the state all
 * these steps share; they keep a piece from being hit or fired twice, so the order in which they
 * are set and read matters.
 */
#include "kpx_RemoveLogic.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"
#include "kpx_ActionData.h"
#include "kpx_Atlas.h"
#include "kpx_CsvTable.h"
#include "kpx_EffectSound.h"
#include "kpx_Grid.h"
#include "kpx_LineMode.h"
#include "kpx_MoveMode.h"
#include "kpx_Subjoin.h"
#include "kpx_TutorialManager.h"

namespace {

constexpr float kFlightSpeed = 400;        // points per second of a flight
constexpr float kClearerDelay = 0.01f;     // after the last flight, the clearer itself goes
constexpr float kWaveStart = 0.2f;         // two clearers: the first removal of the wave
constexpr float kWaveStep = 0.02f;         // two clearers: per cell index
constexpr char kFlashArmature[] = "kpx_Light_skill";
// Tells removeCallback to show the arrival burst and wait before the hit.
constexpr int kFlightMark = 5;             // caiqiuxiaochu of a piece reached by a flight

}  // namespace

// ---- factory ---------------------------------------------------------------------------------

kpx_RemoveLogic* kpx_RemoveLogic::create(RemoveType type, kpx_Atlas* atlas) {
    kpx_RemoveLogic* logic = nullptr;
    if (type == REMOVE_LINE) logic = kpx_LineMode::create(atlas);
    if (type == REMOVE_MOVE) logic = kpx_MoveMode::create(atlas);
    if (!logic) {
        engine::log("kpx_RemoveLogic: play mode %d is not available", static_cast<int>(type));
        return nullptr;
    }
    // Set after the mode's own create has run, so these values replace any it gave the same
    // fields. Without a board the size is 0 by 0 and the walks over the cells find nothing.
    logic->m_removeType = type;
    logic->m_atlas = atlas;
    logic->m_cols = atlas ? atlas->getCols() : 0;
    logic->m_rows = atlas ? atlas->getRows() : 0;
    logic->m_scoreBase = 10;
    logic->m_scoreStep = 5;
    return logic;
}

// Has to run before a removed piece is destroyed, as both pointers are plain and would be left
// dangling.
void kpx_RemoveLogic::forgetTouchedObj(const kpx_Obj* obj) {
    if (m_firstObj == obj) m_firstObj = nullptr;
    if (m_secondObj == obj) m_secondObj = nullptr;
}

// ---- touch picking ---------------------------------------------------------------------------

kpx_Obj* kpx_RemoveLogic::ObjOfPoint(engine::Vec2 point) const {
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            kpx_Obj* obj = objAt(r, c);
            if (!obj) continue;
            const engine::Size size = obj->getContentSize();
            const engine::Vec2 at = obj->getPosition();
            const engine::Rect box(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
            if (!box.containsPoint(point)) continue;
            // In line mode a piece that cannot match hides whatever lies under the same point. In
            // swap mode a piece that cannot move is passed over and the search goes on to later
            // cells.
            if (m_removeType == REMOVE_LINE && !isCanRemove(obj)) return nullptr;
            if (kpx_isFlag(obj->getRecord().CanMove, 'Y')) return obj;
        }
    }
    return nullptr;
}

// A null piece counts as movable, so an empty cell blocks nothing. ObjOfPoint does not look at
// overlays: a piece it picks may still be refused here.
bool kpx_RemoveLogic::isCanMove(const kpx_Obj* obj) const {
    if (!obj) return true;
    const kpx_Subjoin* overlay = m_atlas ? m_atlas->getSubjoin(obj->getRow(), obj->getCol()) : nullptr;
    if (overlay && !kpx_isFlag(overlay->getRecord().OverSwappable, 'Y')) return false;
    return kpx_isFlag(obj->getRecord().CanMove, 'Y');
}

bool kpx_RemoveLogic::isCanRemove(const kpx_Obj* obj) const {
    return obj && obj->getCanMatch();
}

bool kpx_RemoveLogic::isOnBoard(const kpx_Obj* obj) const {
    // Reads the piece's own row and column, so `obj` must be null or alive; delayed code gets it
    // from a weak handle first.
    return obj && m_atlas && m_atlas->getObj(obj->getRow(), obj->getCol()) == obj;
}

bool kpx_RemoveLogic::isCircleCollision(engine::Vec2 p1, float r1, engine::Vec2 p2, float r2) {
    return p1.distance(p2) <= r1 + r2;
}

engine::Vec2 kpx_RemoveLogic::PositionOfItem(int row, int col) const {
    return m_atlas ? m_atlas->positionOfItem(row, col) : engine::Vec2();
}


bool kpx_RemoveLogic::isCellRemoving() const {
    // The two counters are static and not tied to one board. Zero spares the scan of the cells;
    // anything else has to be confirmed on this board's own tiles and overlays.
    if (!m_atlas || (kpx_Grid::countOfIsRemoveing() == 0 && kpx_Subjoin::countOfIsRemoveing() == 0)) return false;
    for (int cell = 0, cells = m_rows * m_cols; cell < cells; ++cell) {
        const kpx_Grid* tile = m_atlas->gridOfCell(cell);
        const kpx_Subjoin* overlay = m_atlas->subjoinOfCell(cell);
        if ((tile && tile->getIsRemoveing()) || (overlay && overlay->getIsRemoveing())) return true;
    }
    return false;
}

void kpx_RemoveLogic::driveTutorial() {
    kpx_TutorialManager* manager = kpx_TutorialManager::getInstance();
    if (manager->getIsTimeToTutorial() && manager->getIsContinueTutorial() && !manager->isTutorialEnd()) {
        // Cleared before doTutorial, so one request starts one step and a request made during that
        // step is kept.
        manager->setIsContinueTutorial(false);
        manager->doTutorial();
    } else if (!manager->isTutorialEnd() && manager->getIsContinueTutorial()) {
        manager->resetGridsZOrder();
    }
}

void kpx_RemoveLogic::afterDelay(float seconds, kpx_Obj* obj, std::function<void(kpx_Obj*)> then) {
    // The piece may be destroyed or replaced in its cell during the wait, so the handle is weak
    // and isOnBoard is asked again at the end. `this` can be captured plainly because the action
    // runs on this very node.
    engine::WeakRef<kpx_Obj> target(obj);
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds),
                                        engine::CallFunc::create([this, target, then = std::move(then)] {
                                            kpx_Obj* piece = target.get();
                                            if (isOnBoard(piece)) then(piece);
                                        })}));
}

// ---- effects of a removal --------------------------------------------------------------------

void kpx_RemoveLogic::CheckObj(kpx_Obj* obj, SkillType type) {
    if (obj && !obj->getIsRemoveing()) obj->RemoveObj(type);
}

bool kpx_RemoveLogic::UseExplodeObj(kpx_Obj* obj) {
    if (!obj) return true;
    const OBJ& record = obj->getRecord();
    // A piece removed in the ordinary way hits its neighbours when HitsNeighbours is "Y"; one
    // killed by a blast needs HitsNeighboursOnKill as well.
    if (kpx_isFlag(record.HitsNeighbours, 'Y') &&
        (!obj->getIsRemoveByKill() || kpx_isFlag(record.HitsNeighboursOnKill, 'Y')))
        EffectNObj(obj);
    // The overlay has absorbed the hit: the mark is taken back and the special does not go off,
    // but the neighbours have already been hit by now.
    if (kpx_isFlag(record.HitsTile, 'Y') && !EffectGrid(obj)) {
        obj->setIsNeedRemove(false);
        return false;
    }
    CheckSkill(obj, SKILL_NONE);
    return true;
}

void kpx_RemoveLogic::CheckSkill(kpx_Obj* obj, SkillType dir) {
    if (!obj || obj->getIgnoreCheck()) return;
    // A plain piece is just marked here. A special is not marked by this method: it is fired, and
    // its blast, centred on its own cell, marks it if it is still eligible.
    if (obj->getObjSkillType() == SKILL_NONE) {
        if (kpx_isFlag(obj->getRecord().CanBeBlasted, 'Y')) {
            obj->setIsRemoveByKill(true);
            obj->setIsNeedRemove(true);
        }
        return;
    }
    if (!obj->getIsUseSkill()) UseSkill(obj, dir);
}

// A special goes off once, and turns plain first so that its own blast treats it as plain.
void kpx_RemoveLogic::UseSkill(kpx_Obj* obj, SkillType dir) {
    obj->setIsUseSkill(true);
    const int r = obj->getRow();
    const int c = obj->getCol();
    const SkillType type = obj->getObjSkillType();
    // A clearer keeps its type here, because removeHomochromy turns it plain itself after sending
    // the flights.
    if (type != SKILL_COLOR) obj->setObjSkillType(SKILL_NONE);
    switch (type) {
        // A line special reached by an arm of its own direction fires across it: SKILL_H hit along
        // a row clears its column, since the row is already being cleared.
        case SKILL_H: dir == SKILL_H ? ExplodeObjV(r, c) : ExplodeObjH(r, c); break;
        case SKILL_V: dir == SKILL_V ? ExplodeObjH(r, c) : ExplodeObjV(r, c); break;
        case SKILL_HV: ExplodeObjHV(r, c); break;
        case SKILL_BOMB: ExplodeObjBOMB(r, c, 1); break;
        case SKILL_X: ExplodeObjX(r, c); break;
        case SKILL_COLOR:
            // removeALL leaves its two clearers typed SKILL_COLOR, and laterRemoveCallback marks
            // them before their removal starts; this test then keeps them from clearing a colour
            // as well.
            if (!obj->getIsNeedRemove() && !obj->getIsRemoveing()) removeHomochromy(nullptr, obj);
            break;
        case SKILL_NONE: break;
    }
}

void kpx_RemoveLogic::EffectNObj(kpx_Obj* obj) {
    const int r = obj->getRow();
    const int c = obj->getCol();
    // The four side neighbours, without diagonals. Cells beyond the edge are asked for too, so
    // this relies on objAt giving null there.
    const int around[4][2] = {{r - 1, c}, {r + 1, c}, {r, c - 1}, {r, c + 1}};
    for (const auto& cell : around) {
        kpx_Obj* next = objAt(cell[0], cell[1]);
        if (next && !next->getIgnoreCheck() && !next->getIsRemoveing()) DisposeByEffectNObj(next);
    }
}

void kpx_RemoveLogic::DisposeByEffectNObj(kpx_Obj* obj) {
    // Just pieces with HitMode "2" react to a removal beside them, and they start their removal at
    // once instead of being marked.
    if (!obj || obj->getRecord().HitMode != "2") return;
    kpx_EffectSound::play(obj->getRecord().AnimName);
    obj->RemoveObj(SKILL_NONE);
}

// The overlay is looked at first. If it takes hits, the tile below is left alone this time, even
// when the overlay passes the hit on; the return value concerns the piece alone.
bool kpx_RemoveLogic::EffectGrid(kpx_Obj* obj) {
    if (!m_atlas) return true;
    const int r = obj->getRow();
    const int c = obj->getCol();
    if (kpx_Subjoin* overlay = m_atlas->getSubjoin(r, c); overlay && overlay->getRecord().OverHitByRemove == "Y") {
        const bool passes = overlay->getRecord().OverPassHit == "Y";
        overlay->RemoveSubjoin();
        return passes;
    }
    kpx_Grid* tile = m_atlas->getGrid(r, c);
    // A tile answers to any piece with HitKey "ALL", otherwise to pieces whose Key equals it.
    // Unlike an overlay it does not hold the piece back.
    if (tile && tile->getRecord().HitByRemove == "Y" && !tile->getIsRemoveing() &&
        (tile->getRecord().HitKey == "ALL" || tile->getRecord().HitKey == obj->getRecord().Key))
        tile->RemoveGrid();
    return true;
}

// ---- blasts ----------------------------------------------------------------------------------

bool kpx_RemoveLogic::isEligible(const kpx_Obj* obj) const {
    // Leaving out marked pieces is what ends chains of blasts: a piece marked by one blast is not
    // scored or hit again by the next.
    return obj && !obj->getIsNeedRemove() && !obj->getIgnoreCheck() && kpx_isFlag(obj->getRecord().CanBeBlasted, 'Y');
}

// Each piece is fetched when the walk reaches it: a hit may set off another blast first.
void kpx_RemoveLogic::forEachArmPiece(int row, int col, int dRow, int dCol,
                                      const std::function<void(kpx_Obj*, int)>& hit) {
    // The rank counts eligible pieces, not cells. From column 2 going right, with column 3 empty,
    // the piece in column 4 has rank 0. The centre is not part of an arm.
    int rank = 0;
    for (int r = row + dRow, c = col + dCol; r >= 0 && c >= 0 && r < m_rows && c < m_cols; r += dRow, c += dCol) {
        kpx_Obj* obj = objAt(r, c);
        if (isEligible(obj)) hit(obj, rank++);
    }
}

void kpx_RemoveLogic::hitAwayFromCentre(kpx_Obj* obj, kpx_Obj* centre) {
    // A clearer takes the colour of the blast's centre piece; with no centre piece,
    // removeHomochromy picks a neighbour. A special of another kind is marked here and goes off
    // when its own removal reaches CheckSkill.
    if (obj->getObjSkillType() == SKILL_COLOR) {
        removeHomochromy(centre, obj);
    } else {
        obj->setIsNeedRemove(true);
    }
}

void kpx_RemoveLogic::playFlash(const std::string& armature, const std::string& movement, engine::Vec2 position) {
    if (!m_atlas) return;
    engine::Armature* flash = engine::Armature::create(armature);
    flash->setPosition(position);
    m_atlas->addChild(flash, kFlashZOrder);
    // The board holds the flash as its child, so the plain pointer is good until the call-back
    // takes it off.
    flash->getAnimation()->playUntil(movement, [flash] { ExplodeArmCallback(flash); });
}

void kpx_RemoveLogic::ExplodeArmCallback(engine::Armature* armature) { armature->removeFromParent(); }

void kpx_RemoveLogic::PlayZhadan(kpx_Obj* obj) {
    if (obj) playFlash("kpx_zhadan", "kpx_zhadan_Remove", obj->getPosition());
}

// The centre is marked; the arms run to the board's edges (right then left, or up then down);
// a line blast of the blast's own direction is turned so that it fires across.
void kpx_RemoveLogic::lineBlast(int row, int col, bool alongRow) {
    if (!m_atlas) return;
    playFlash(kFlashArmature, alongRow ? "kpx_Light_skill_H" : "kpx_Light_skill_V", m_atlas->positionOfItem(row, col));
    kpx_EffectSound::play(alongRow ? "skillH" : "skillV");
    // With the base of 10 and the step of 5 set by create this is 10 + 3 * 5 = 25.
    const int score = m_scoreBase + 3 * m_scoreStep;
    kpx_Obj* centre = objAt(row, col);
    // The centre is not flagged as killed by a blast here, unlike the arm pieces, so in
    // UseExplodeObj it can hit its neighbours as an ordinary removal does. If it was already
    // marked, it keeps its score and index.
    if (isEligible(centre)) {
        centre->setScore(score);
        centre->setRemoveIndex(0);
        centre->setIsNeedRemove(true);
    }
    const SkillType same = alongRow ? SKILL_H : SKILL_V;
    const SkillType across = alongRow ? SKILL_V : SKILL_H;
    const auto hit = [&](kpx_Obj* obj, int rank) {
        obj->setScore(score);
        obj->setRemoveIndex(rank);
        hitAwayFromCentre(obj, centre);
        // The marked special goes off later, when CheckSkill is given SKILL_NONE and no longer
        // knows which arm hit it. Its type is therefore turned now, or it would clear the same
        // line again.
        if (obj->getObjSkillType() == same) obj->setObjSkillType(across);
        obj->setIsRemoveByKill(true);
    };
    if (alongRow) {
        forEachArmPiece(row, col, 0, 1, hit);
        forEachArmPiece(row, col, 0, -1, hit);
    } else {
        forEachArmPiece(row, col, -1, 0, hit);
        forEachArmPiece(row, col, 1, 0, hit);
    }
}

void kpx_RemoveLogic::ExplodeObjH(int row, int col) { lineBlast(row, col, true); }

void kpx_RemoveLogic::ExplodeObjV(int row, int col) { lineBlast(row, col, false); }

// Every hit special goes off at once, a line blast across the arm that reached it.
void kpx_RemoveLogic::ExplodeObjHV(int row, int col) {
    if (!m_atlas) return;
    playFlash(kFlashArmature, "kpx_Light_skill_HV", m_atlas->positionOfItem(row, col));
    kpx_EffectSound::play("skillHV");
    const int score = m_scoreBase + 3 * m_scoreStep;
    const auto hitAlong = [&](SkillType dir) {
        // `dir` is copied because it is a parameter of hitAlong and gone by the time the returned
        // lambda runs; `score` lives until the whole blast is over.
        return [&, dir](kpx_Obj* obj, int rank) {
            obj->setScore(score);
            obj->setRemoveIndex(rank);
            obj->setIsRemoveByKill(true);
            // Fires a hit special straight away, inside the walk. A clearer hit this way gets no
            // target and looks for a colour around itself.
            CheckSkill(obj, dir);
        };
    };
    if (kpx_Obj* centre = objAt(row, col); isEligible(centre)) hitAlong(SKILL_H)(centre, 0);
    forEachArmPiece(row, col, 0, 1, hitAlong(SKILL_H));
    forEachArmPiece(row, col, 0, -1, hitAlong(SKILL_H));
    forEachArmPiece(row, col, -1, 0, hitAlong(SKILL_V));
    forEachArmPiece(row, col, 1, 0, hitAlong(SKILL_V));
}

void kpx_RemoveLogic::ExplodeObjX(int row, int col) {
    if (!m_atlas) return;
    playFlash(kFlashArmature, "kpx_Light_skill_X", m_atlas->positionOfItem(row, col));
    kpx_EffectSound::play("skillX");
    kpx_Obj* centre = objAt(row, col);
    if (isEligible(centre)) {
        centre->setScore(m_scoreBase + 3 * m_scoreStep);
        centre->setRemoveIndex(0);
        centre->setIsNeedRemove(true);
    }
    // Arm pieces score 10 + 5 = 15, against 25 for the centre.
    const auto hit = [&](kpx_Obj* obj, int) {
        obj->setScore(m_scoreBase + m_scoreStep);
        hitAwayFromCentre(obj, centre);
        // The distance from the centre in diagonal steps, gaps included: from row 4, a piece in
        // row 2 gets index 2.
        obj->setRemoveIndex(std::abs(obj->getRow() - row));
        obj->setIsRemoveByKill(true);
    };
    for (int dRow : {-1, 1})
        for (int dCol : {-1, 1}) forEachArmPiece(row, col, dRow, dCol, hit);
}

void kpx_RemoveLogic::ExplodeObjBOMB(int row, int col, int radius) {
    if (!m_atlas) return;
    playFlash(kFlashArmature, "kpx_Light_skill_zhadan", m_atlas->positionOfItem(row, col));
    kpx_Obj* centre = objAt(row, col);
    // A square of 2 * radius + 1 cells a side, so 3 by 3 for the radius of 1 that UseSkill passes.
    // It covers the centre as well, and each eligible piece scores 10 + 5 * 5 = 35.
    for (int r = row - radius; r <= row + radius; ++r) {
        for (int c = col - radius; c <= col + radius; ++c) {
            kpx_Obj* obj = objAt(r, c);
            if (!isEligible(obj)) continue;
            obj->setScore(m_scoreBase + 5 * m_scoreStep);
            hitAwayFromCentre(obj, centre);
            obj->setIsRemoveByKill(true);
        }
    }
}

// ---- colour clearers -------------------------------------------------------------------------

std::string kpx_RemoveLogic::effectArmature(const char* actionKey) {
    return kpx_ActionData::SharedActionData()->GetObjActionByKey(actionKey).ArmatureName;
}

void kpx_RemoveLogic::removeHomochromy(kpx_Obj* target, kpx_Obj* clearer) {
    // A clearer already on its way out (after its own clear, in a wave of two clearers, or with
    // its removal movement playing) is left to that removal: firing it again would replace the
    // movement that ends the removal, and the piece would stay on the board for good.
    if (!clearer || !m_atlas || clearer->getIsRemoveing()) return;
    // Without a target the 3 by 3 cells around the clearer are searched row by row, and the first
    // piece that can match gives the colour. If there is none, the method returns before anything
    // has changed.
    for (int r = clearer->getRow() - 1; r <= clearer->getRow() + 1 && !target; ++r)
        for (int c = clearer->getCol() - 1; c <= clearer->getCol() + 1 && !target; ++c)
            if (isCanRemove(objAt(r, c))) target = objAt(r, c);
    if (!target) return;

    const std::string colour = target->getRecord().MatchKey;
    const SkillType kind = target->getObjSkillType();
    ObjList reached;
    float longest = 0;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            kpx_Obj* obj = objAt(r, c);
            // Pieces whose removal is under way or has started before are left to that removal.
            if (!obj || obj->getRecord().MatchKey != colour || obj->getIsRemoveing() || obj->getRemoveStarts() >= 1)
                continue;
            reached.push_back(obj);
            // The longest flight sets the clearer's own removal. With pieces 200 and 600 points
            // away the flights take 0.5 s and 1.5 s, and the clearer goes at 1.51 s.
            longest = std::max(longest, flightSeconds(clearer->getPosition(), obj->getPosition()));
        }
    }
    clearer->PlayRemoving();
    for (kpx_Obj* obj : reached) {
        const float seconds = flightSeconds(clearer->getPosition(), obj->getPosition());
        obj->setScore(m_scoreBase + 9 * m_scoreStep);
        // Reserves the piece during its flight: neighbour hits, other colour clears and CheckObj
        // pass over it until laterRemoveCallback lifts the flag.
        obj->setIsRemoveing(true);
        sendFlight(clearer, obj, seconds);
        // A special target gives its kind to all the reached pieces, so they go off in their turn
        // when removed. Just the field is set here; moveCallback calls ChangeObjSkillType once the
        // flight has ended.
        if (kind != SKILL_NONE) {
            obj->setIsRmoveBuff(true);
            obj->setObjSkillType(kind);
        }
        obj->setIsRemoveByKill(true);
        obj->setcaiqiuxiaochu(kFlightMark);
        afterDelay(seconds, obj, [this](kpx_Obj* piece) { removeCallback(piece); });
    }
    kpx_EffectSound::play("caiqiu");
    clearer->setIsRemoveing(true);
    // Turned plain so that its own removal, on reaching CheckSkill, does not start a second clear.
    // A clearer set off by hitAwayFromCentre has not been flagged by UseSkill, so that flag alone
    // would not do.
    clearer->setObjSkillType(SKILL_NONE);
    afterDelay(longest + kClearerDelay, clearer, [this](kpx_Obj* piece) { removeCallback(piece); });
}

// A star from the clearer to the piece along a curve that rises towards the piece's side.
void kpx_RemoveLogic::sendFlight(kpx_Obj* clearer, kpx_Obj* obj, float seconds) {
    // Needs a board: m_atlas is used unchecked, after removeHomochromy has tested it.
    engine::Sprite* flight = engine::Sprite::create();
    flight->setAnchorPoint({0.1f, 0.5f});
    const engine::Vec2 from = clearer->getPosition();
    const engine::Vec2 to = obj->getPosition();
    flight->setPosition(from);
    m_atlas->addChild(flight, kFlightZOrder);
    engine::Armature* star = engine::Armature::create(effectArmature("LIUXING"));
    flight->addChild(star, 0, kFlightArmatureTag);
    star->getAnimation()->play("kpx_liuxing1");

    // The flight is the board's child and runs its own action, so it may outlast both the engine
    // and the piece. Both handles are weak, and without an engine the flight still takes itself
    // off.
    engine::WeakRef<kpx_RemoveLogic> self(this);
    engine::WeakRef<kpx_Obj> target(obj);
    flight->runAction(engine::Sequence::create(
        {engine::BezierTo::create(seconds, flightPath(from, to)), engine::DelayTime::create(kFlightPause * seconds),
         engine::CallFunc::create([self, target, flight] {
             if (self) {
                 self->moveCallback(flight, target.get());
             } else {
                 flight->removeFromParent();
             }
         })}));
}

// 200 points take 200 / 400 = 0.5 s.
float kpx_RemoveLogic::flightSeconds(engine::Vec2 from, engine::Vec2 to) { return from.distance(to) / kFlightSpeed; }

engine::BezierConfig kpx_RemoveLogic::flightPath(engine::Vec2 from, engine::Vec2 to) {
    // Places the middle point of the curve. From (0, 0) to (100, 100) it is (20, 80), and from
    // (100, 0) to (0, 100) it is also (20, 80): high up and near the left end either way.
    const float k = from.x < to.x ? 0.2f : 0.8f;
    return {from, from + engine::Vec2((to.x - from.x) * k, (to.y - from.y) * 0.8f), to};
}

void kpx_RemoveLogic::showArrival(kpx_Obj* obj) {
    engine::Sprite* arrival = engine::Sprite::create();
    arrival->setPosition(0, 0);
    engine::Armature* burst = engine::Armature::create(effectArmature("LIUXING"));
    arrival->addChild(burst);
    burst->getAnimation()->play("kpx_liuxing_remove");
    // As a child of the piece the burst moves with it and goes when it goes.
    obj->addChild(arrival, 100);
}

void kpx_RemoveLogic::moveCallback(engine::Node* flight, kpx_Obj* obj) {
    // Runs after the flight time and its pause, 0.6 s for a flight of 0.5 s, while the hit follows
    // at 0.5 + 0.6 = 1.1 s. The special thus has its new kind applied before it is removed.
    if (isOnBoard(obj) && obj->getObjSkillType() != SKILL_NONE) obj->ChangeObjSkillType(obj->getObjSkillType());
    if (flight) flight->removeFromParent();
}

void kpx_RemoveLogic::removeALL(kpx_Obj* b, kpx_Obj* a) {
    if (!a || !b || !m_atlas) return;
    ObjList reached;
    std::vector<int> cells;
    float longest = 0;
    for (int i = 0; i < m_rows * m_cols; ++i) {
        // Turns a cell index into row and column: with 8 columns, cell 19 is row 2, column 3.
        kpx_Obj* obj = objAt(i / m_cols, i % m_cols);
        if (!obj || obj->getRecord().CanMatch != "Y" || obj->getRecord().MatchKey == "100") continue;
        reached.push_back(obj);
        cells.push_back(i);
        longest = std::max(longest, flightSeconds(b->getPosition(), obj->getPosition()));
    }
    a->PlayRemoving();
    b->PlayRemoving();
    engine::Armature* boom = engine::Armature::create(effectArmature("CaiqiuBoom"));
    boom->setPosition(a->getPosition());
    m_atlas->addChild(boom, kFlightZOrder, kFlightArmatureTag);
    boom->getAnimation()->play("kpx_caiqiu_boom");
    for (size_t n = 0; n < reached.size(); ++n) {
        kpx_Obj* obj = reached[n];
        obj->setScore(m_scoreBase + 9 * m_scoreStep);
        obj->setIsRemoveByKill(true);
        obj->setIsRmoveBuff(true);
        obj->setIsRemoveing(true);
        // The delay follows the cell index and not the place in the list, so gaps in the board
        // keep their time in the wave: cell 19 goes after 0.2 + 0.02 * 19 = 0.58 s.
        afterDelay(kWaveStart + kWaveStep * static_cast<float>(cells[n]), obj,
                   [this](kpx_Obj* piece) { removeCallback(piece); });
    }
    for (kpx_Obj* clearer : {a, b}) {
        clearer->setIsRemoveing(true);
        // Both clearers wait as long as a flight from `b` to the farthest matching piece would
        // take, though no flights are sent: 1.5 s for 600 points, and no wait when nothing
        // matched.
        afterDelay(longest, clearer, [this](kpx_Obj* piece) { removeCallback(piece); });
    }
}

// ---- delayed removals ------------------------------------------------------------------------

void kpx_RemoveLogic::removeCallback(kpx_Obj* obj) {
    if (!obj) return;
    // Pieces without the flight mark, such as those of a removeALL wave, are hit at once; the
    // others first show the burst for kArrivalDelay.
    if (obj->getcaiqiuxiaochu() != kFlightMark) {
        laterRemoveCallback(obj);
        return;
    }
    showArrival(obj);
    afterDelay(kArrivalDelay, obj, [this](kpx_Obj* piece) { laterRemoveCallback(piece); });
}

void kpx_RemoveLogic::laterRemoveCallback(kpx_Obj* obj) {
    if (!obj) return;
    // The reservation has to be lifted first, because CheckObj ignores a piece whose IsRemoveing
    // is set and the piece would stay on the board.
    obj->setIsRemoveing(false);
    obj->setIsNeedRemove(true);
    CheckObj(obj, SKILL_NONE);
}
