#pragma once
// A piece: a node standing in one cell of the board (or, created with canAction false, a
// picture in the HUD and the gift box). It carries its piece-table record (shared with the
// table, which never changes a loaded row), its special kind and action overlay, the flags
// through which the match engine drives it, and an animation object borrowed from the animation
// pool.
//
// Ownership: the board (its parent) owns the piece; the board's piece matrix points at it
// without owning. The animation object belongs to the pool; the piece hands it back when its
// removal ends (the pool then takes the piece off the board once the movement has stopped) or
// when it is taken away at once (RemoveGameObj, a compound removal). The action and special
// overlays are the piece's own children. m_atlas is not owned; a piece without a board
// (SetMapLayer never called) plays its movements but has no removal.
// Removal: RemoveObj starts it once; the removal movement's "RemoveEnd" frame event refills or
// empties the cell exactly once, however often the event comes.
//
// Index: kinds; properties; creation; looks; removal.

#include <cstdint>
#include <memory>
#include <string>

#include "OBJ.h"
#include "engine/armature/Armature.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "kpx_Property.h"

class kpx_Atlas;
class kpx_MyArmature;

// Special kind of a piece.
enum SkillType {
    SKILL_NONE = 1,   // plain piece
    SKILL_H = 2,      // row blast
    SKILL_V = 3,      // column blast
    SKILL_HV = 4,     // row and column blast
    SKILL_COLOR = 5,  // colour clearer (key "N")
    SKILL_BOMB = 6,   // 3 x 3 blast
    SKILL_X = 7,      // diagonal blast
};

// Action overlay carried by a piece, fired when it is removed or becomes special.
enum ActionType {
    ACTION_NONE = 1,
    ACTION_TIME = 2,  // extra time ("T")
    ACTION_BOMB = 3,  // 3 x 3 bomb ("B")
};

// final: the match engine reads a piece's properties for every cell every frame; with no class
// derived from it, those calls are direct.
class kpx_Obj final : public engine::Node {
    KPX_PROPERTY(float, ScaleFactor)  // node scale fitting the piece to a cell: cell size / 84
    KPX_STAMPED_PROPERTY(int, Row)
    KPX_STAMPED_PROPERTY(int, Col)
    KPX_PROPERTY(bool, IsSelect)
    KPX_STAMPED_PROPERTY(bool, IgnoreCheck)  // left out of the current wave of checks and blasts
    KPX_COUNTED_PROPERTY(IsNeedRemove)
    KPX_COUNTED_PROPERTY(IsRemoveing)
    KPX_PROPERTY(bool, IsUseSkill)
    KPX_PROPERTY(bool, IsMoveing)
    KPX_PROPERTY(int, RemoveNum)
    KPX_PROPERTY(int, RemoveNumType)
    KPX_PROPERTY(int, RemoveCount)
    KPX_PROPERTY(bool, IsRemoveByKill)
    KPX_PROPERTY(bool, IsCompound)
    KPX_PROPERTY(bool, IsFold)
    KPX_STAMPED_PROPERTY(SkillType, ObjSkillType)
    KPX_PROPERTY(ActionType, ObjActionType)
    KPX_PROPERTY(bool, IsEnabeled)
    KPX_PROPERTY(bool, IsRmoveBuff)
    KPX_PROPERTY(bool, IsRmoved)  // the end of the removal has been handled
    KPX_PROPERTY(bool, IsShowRmoved)
    KPX_PROPERTY(float, ObjScale)
    KPX_PROPERTY(int, targetNum)
    KPX_PROPERTY(int, targetNowNum)
    KPX_PROPERTY(int, Score)
    KPX_PROPERTY(int, RemoveIndex)
    KPX_PROPERTY(int, targetNowNum2)
    KPX_PROPERTY(int, caiqiuxiaochu)  // 5: reached by a colour-clearer flight

public:
    // "@" or "" draws a key from the level's spawn weights; otherwise the key is the code up to
    // its first '#', and "K#B" / "K#T" give the piece a bomb or extra-time action.
    static kpx_Obj* create(int row, int col, const std::string& code, bool canAction);
    kpx_Obj();
    bool InitObj(int row, int col, const std::string& code, bool canAction);

    void SetMapLayer(kpx_Atlas* atlas);
    kpx_Atlas* getMapLayer() const { return m_atlas; }
    void setEnabled(bool enabled) { setIsEnabeled(enabled); }
    const OBJ& getRecord() const { return *m_record; }
    // A MatchKey as one number: equal numbers are equal keys for keys of up to 7 characters;
    // longer keys all share kLongMatchCode and are compared as text.
    static constexpr uint64_t kLongMatchCode = ~uint64_t{0};
    static uint64_t matchCodeOf(const std::string& key);
    // The record's MatchKey as a number, and its CanMatch flag: kept on the piece, as the match
    // engine reads them for every cell of every scan.
    uint64_t getMatchCode() const { return m_matchCode; }
    bool getCanMatch() const { return m_canMatch; }
    // Both records have the same MatchKey (the runs of the match engine ask it for every step).
    bool hasMatchKeyOf(const kpx_Obj& other) const {
        return m_matchCode == other.m_matchCode &&
               (m_matchCode != kLongMatchCode || m_record->MatchKey == other.m_record->MatchKey);
    }
    kpx_MyArmature* getArmature() const { return m_armature; }
    engine::Armature* getActionNode() const { return m_actionNode; }
    engine::Armature* getSkillNode() const { return m_skillNode; }
    int getRemoveStarts() const { return m_removeStarts; }

    // ---- looks ----
    void SelectMe();
    void UnSelectMe();
    // The piece under a finger whose drag is not decided yet stands a little larger; looks only.
    void setPressed(bool pressed);
    void MoveDownAnimation();
    void MoveDownEndAnimation();
    void propSelect();
    void propUnSelect();
    bool isPropSelected() const { return m_selectBox != nullptr; }
    void PlayRemoving();
    void playAnimQaiang2();
    static bool isArmtureHaveMovent(engine::Armature* animation, const std::string& name);

    // ---- specials, actions, removal ----
    void ChangeObjSkillType(SkillType type);
    void UseAction();
    // `type`: the special that the piece taking this cell will carry (SKILL_NONE for none).
    void RemoveObj(SkillType type);
    void RemoveObjAction(engine::Node* node);
    // Hands the animation object back and takes the piece off its parent at once.
    void RemoveGameObj();
    // Red | green << 8 | blue << 16 from the record's ScoreColor; white when it has fewer than
    // three parts.
    int getScoreColor() const;

    // The gift box's kinds (kpx_ConfigData): gift kind 1, 2, 3, 4 gives SKILL_H, SKILL_V, SKILL_X,
    // SKILL_COLOR (SKILL_NONE for any other kind); colour 0 to 5 is the piece key "A" to "F"
    // ("" for any other).
    static SkillType giftSkillType(int giftKind);
    static std::string giftColourKey(int condType);

private:
    std::string drawSpawnKey() const;
    void attachArmature();
    void attachAction(const std::string& armatureName, const std::string& actionKey);
    void drawActionByChance();
    void takeGift();
    void play(const std::string& suffix);
    void playRemoveMovement(const std::string& suffix);
    void onRemoveEnd();
    kpx_Obj* placeSuccessor(const std::string& key);
    void releaseArmature();

    kpx_Atlas* m_atlas = nullptr;
    kpx_MyArmature* m_armature = nullptr;  // child, tag 1, z 2; the pool's object
    engine::Armature* m_actionNode = nullptr;  // child, tag 3, z 2
    engine::Armature* m_skillNode = nullptr;   // child, tag 2, z 3
    SkillType m_pendingSkill = SKILL_NONE;
    int m_removeStarts = 0;
    // Sets the record and what is kept of it.
    void useRecord(std::shared_ptr<const OBJ> record);
    std::shared_ptr<const OBJ> m_record;  // the piece table's row, shared; never null
    uint64_t m_matchCode = 0;
    bool m_canMatch = false;
    engine::Sprite* m_selectBox = nullptr;  // child while highlighted
};
