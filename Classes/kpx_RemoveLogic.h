#pragma once
// The match engine's base: the state every play mode shares, the factory, the virtual interface
// the board drives (touches, per-frame update, runs of equal pieces), touch picking, and the
// effects of a removal: neighbour hits, tile and overlay hits, the blasts of the specials, the
// colour clearer and the delayed removals it starts.
//
// Ownership: the board owns the engine (it is the board's child); m_atlas, m_firstObj and
// m_secondObj are not owned. A piece's removal makes the engine forget it as a touched piece, so
// neither pointer ever names a removed piece. Flashes and flights are children of the board that
// remove themselves when their movement or path ends.
// Delayed call-backs (flights, delayed removals) run as actions of this node or of their flight,
// hold weak handles to the pieces they will touch, and leave alone a piece that has left the
// board meanwhile (destroyed, or no longer the piece of its cell).
// In this base every virtual operation of the board's interface does nothing, TouchBegan
// refuses the touch and getCanTouch answers false.
//
// Index: factory; board interface; touch picking; effects (removal, specials, blasts, colour
// clearer, call-backs).

#include <functional>
#include <string>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/core/Actions.h"
#include "engine/core/Geometry.h"
#include "engine/core/Node.h"
#include "engine/core/Touch.h"
#include "kpx_Obj.h"

class kpx_Atlas;

// Play mode of a board.
enum RemoveType {
    REMOVE_LINE = 1,  // line mode: paths drawn through pieces of one colour
    REMOVE_MOVE = 2,  // swap mode, the default of a level
};

class kpx_RemoveLogic : public engine::Node {
public:
    using ObjList = std::vector<kpx_Obj*>;

    static constexpr int kMoveTag = 100;   // every move of a piece
    static constexpr int kComboTag = 600;  // the delay before two specials combine
    static constexpr int kFlashZOrder = 30000;
    static constexpr int kFlightZOrder = 1200000;
    static constexpr int kFlightArmatureTag = 999;

    // Line mode for REMOVE_LINE, swap mode for REMOVE_MOVE; null (with a log line) for any other
    // type.
    static kpx_RemoveLogic* create(RemoveType type, kpx_Atlas* atlas);

    // ---- board interface ----
    virtual void startTipsTimer() {}
    virtual void closeTipsTimer() {}
    virtual void TouchMoved(engine::Touch* touch) { (void)touch; }
    virtual void TouchEnded(engine::Touch* touch) { (void)touch; }
    virtual bool TouchBegan(engine::Touch* touch) {
        (void)touch;
        return false;
    }
    // Append the horizontal (same row) and the vertical (same column) run through `obj`,
    // `obj` first.
    virtual void getColChain(kpx_Obj* obj, ObjList& list) {
        (void)obj;
        (void)list;
    }
    virtual void getRowChain(kpx_Obj* obj, ObjList& list) {
        (void)obj;
        (void)list;
    }
    void update(float dt) override { (void)dt; }
    // The engine takes touches now (recomputed every frame by the play modes).
    virtual bool getCanTouch() const { return false; }
    // The board is at rest with no move, and nothing the engine does can give it one: the level
    // cannot go on (the HUD ends it as a loss). Changes to the board (a booster) end it.
    virtual bool isDeadBoard() const { return false; }

    bool isStalemateMoving() const { return m_isStalemateMoving; }
    RemoveType getRemoveType() const { return m_removeType; }
    kpx_Obj* getFirstObj() const { return m_firstObj; }
    kpx_Obj* getSecondObj() const { return m_secondObj; }
    // Forgets `obj` as the first or second touched piece.
    void forgetTouchedObj(const kpx_Obj* obj);

    // ---- touch picking ----
    // The first piece, in cell order, whose box (content size centred on its position) holds
    // `point` and that can be moved; in line mode a piece that does not match ends the search.
    kpx_Obj* ObjOfPoint(engine::Vec2 point) const;
    // True for null; false under an overlay that is not swappable; else CanMove is "Y".
    bool isCanMove(const kpx_Obj* obj) const;
    // The piece takes part in runs (its CanMatch is "Y").
    bool isCanRemove(const kpx_Obj* obj) const;
    // `obj` is alive and is the piece of its cell.
    bool isOnBoard(const kpx_Obj* obj) const;
    // The two circles meet: the distance between the centres is at most r1 + r2.
    static bool isCircleCollision(engine::Vec2 p1, float r1, engine::Vec2 p2, float r2);
    // The centre of a cell on the board (the board's positionOfItem), also of a cell just outside.
    engine::Vec2 PositionOfItem(int row, int col) const;

    // ---- effects of a removal ----
    // Starts the removal of `obj` (leaving a special of `type` behind) unless it has started.
    void CheckObj(kpx_Obj* obj, SkillType type);
    // The hits of a removal, then the piece's special. True: the removal goes on; false: an
    // overlay took the hit and the piece stays.
    bool UseExplodeObj(kpx_Obj* obj);
    // A plain piece that can be blasted is marked; a special goes off (once), `dir` being the
    // arm that hit it (SKILL_H along a row, SKILL_V along a column, SKILL_NONE for a removal).
    void CheckSkill(kpx_Obj* obj, SkillType dir);
    void UseSkill(kpx_Obj* obj, SkillType dir);
    void EffectNObj(kpx_Obj* obj);
    void DisposeByEffectNObj(kpx_Obj* obj);
    // False when an overlay took the hit without passing it to the piece.
    bool EffectGrid(kpx_Obj* obj);

    // ---- blasts centred on a cell ----
    void ExplodeObjH(int row, int col);
    void ExplodeObjV(int row, int col);
    void ExplodeObjHV(int row, int col);
    void ExplodeObjX(int row, int col);
    void ExplodeObjBOMB(int row, int col, int radius);
    // The bomb flash of an action piece.
    void PlayZhadan(kpx_Obj* obj);

    // ---- colour clearers ----
    // Clears every piece of `target`'s colour (without a target: of the first matching piece
    // around the clearer), each after a flight from the clearer; a special target turns them
    // into its kind first.
    void removeHomochromy(kpx_Obj* target, kpx_Obj* clearer);
    // Two clearers together: every matching piece of the board, in a wave in cell order.
    void removeALL(kpx_Obj* b, kpx_Obj* a);

    // ---- call-backs ----
    void removeCallback(kpx_Obj* obj);
    void laterRemoveCallback(kpx_Obj* obj);
    void moveCallback(engine::Node* flight, kpx_Obj* obj);
    void qklReachCallBack(engine::Node* node) { (void)node; }
    // Takes a flash off the board when its movement has ended.
    static void ExplodeArmCallback(engine::Armature* armature);

    // ---- flights (the colour clearer's and the bottle booster's) ----
    // Seconds of a flight from `from` to `to` (400 points a second).
    static float flightSeconds(engine::Vec2 from, engine::Vec2 to);
    // The curve of a flight: it rises towards the side of the piece it flies to.
    static engine::BezierConfig flightPath(engine::Vec2 from, engine::Vec2 to);
    // The burst of a flight's arrival, on the piece at its origin.
    static void showArrival(kpx_Obj* obj);
    // The armature named by an action-table record ("LIUXING", "CaiqiuBoom").
    static std::string effectArmature(const char* actionKey);
    static constexpr float kFlightPause = 0.2f;    // of the flight time, after it has arrived
    static constexpr float kArrivalDelay = 0.6f;   // from a flight's arrival burst to the hit

protected:
    kpx_RemoveLogic() = default;

    // Runs `then(obj)` after `seconds`, as an action of this node, if `obj` is still on the board.
    void afterDelay(float seconds, kpx_Obj* obj, std::function<void(kpx_Obj*)> then);
    // Defined in kpx_Atlas.h, inline: the match engine's walks read every cell many times a frame.
    inline kpx_Obj* objAt(int row, int col) const;
    // A move of the piece runs (an action tagged kMoveTag, or IsMoveing).
    static bool isMoving(const kpx_Obj* obj) {
        return obj->getIsMoveing() || obj->getActionByTag(kMoveTag) != nullptr;
    }
    // A tile or an overlay of the board is being removed.
    bool isCellRemoving() const;
    // On a board at rest: the tutorial's next step once the player has moved, or its clean-up
    // while the board still moves after the move.
    void driveTutorial();
    // A piece a blast may hit: it exists, is not marked or left out, and CanBeBlasted is "Y".
    bool isEligible(const kpx_Obj* obj) const;
    // Eligible pieces from (row, col) + step outward to the board's edge, with their rank.
    void forEachArmPiece(int row, int col, int dRow, int dCol, const std::function<void(kpx_Obj*, int)>& hit);
    void lineBlast(int row, int col, bool alongRow);
    // A blast piece away from the centre: a clearer goes off at the centre piece's colour,
    // anything else is marked.
    void hitAwayFromCentre(kpx_Obj* obj, kpx_Obj* centre);
    void playFlash(const std::string& armature, const std::string& movement, engine::Vec2 position);
    void sendFlight(kpx_Obj* clearer, kpx_Obj* obj, float seconds);

    int m_scoreBase = 0;
    int m_scoreStep = 0;
    kpx_Obj* m_firstObj = nullptr;
    kpx_Obj* m_secondObj = nullptr;
    bool m_isStalemateMoving = false;
    RemoveType m_removeType = REMOVE_MOVE;
    kpx_Atlas* m_atlas = nullptr;
    int m_cols = 0;
    int m_rows = 0;
};
