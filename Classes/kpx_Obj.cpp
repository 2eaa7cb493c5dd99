/*
 * Builds a board piece from a code, runs its looks and carries it through its removal. InitObj
 * settles the record first, because the animation object, the movement names and the gift test are
 * read from it. With create, actions and gifts are given before SetMapLayer has put the piece on a
 * board. Removal goes from RemoveObj through RemoveObjAction to a timed movement whose end calls
 * onRemoveEnd, which empties or refills the cell; a compound piece settles its cell without
 * waiting. The removing flag and m_removeStarts hold back a second start until the removal ends or
 * is refused.
 */
#include "kpx_Obj.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/core/Log.h"
#include "kpx_Atlas.h"
#include "kpx_ConfigData.h"
#include "kpx_EffectSound.h"
#include "kpx_LevelData.h"
#include "kpx_MyArmature.h"
#include "kpx_MyArmaturePool.h"
#include "kpx_ObjData.h"
#include "kpx_ActionData.h"
#include "kpx_Random.h"
#include "kpx_RemoveLogic.h"
#include "kpx_StringUtil.h"
#include "kpx_UserData.h"

namespace {

constexpr float kCellArtSize = 84;  // pieces are drawn for cells of 84 points
constexpr float kRestScale = 0.95f;
constexpr float kPressedScale = 1.06f;
constexpr int kTopZOrder = 1200000;
constexpr int kFinishedZOrder = 21;
// Upper limit, in percent, of one action's chance once the losses have been added.
constexpr int kChanceCap = 10;

// The whole name must match one of the six; a longer name that merely starts with one does not
// count.
bool isColourPrefix(const std::string& animName) {
    static const char* const kColours[] = {"kpx_hong", "kpx_huang", "kpx_lan", "kpx_lv", "kpx_zi", "kpx_cheng"};
    return std::any_of(std::begin(kColours), std::end(kColours), [&](const char* c) { return animName == c; });
}

// The record of a piece that InitObj has not given one.
const std::shared_ptr<const OBJ>& noRecord() {
    // One empty record shared by the pieces that have none yet, so m_record can be read without a
    // null test.
    static const auto empty = std::make_shared<const OBJ>();
    return empty;
}

// SKILL_BOMB is not in the list, so such a piece plays the ordinary fall and landing movements.
bool isSpecial(SkillType type) {
    return type == SKILL_H || type == SKILL_V || type == SKILL_HV || type == SKILL_COLOR || type == SKILL_X;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

kpx_Obj* kpx_Obj::create(int row, int col, const std::string& code, bool canAction) {
    auto* obj = new kpx_Obj();
    obj->InitObj(row, col, code, canAction);
    // The caller holds no reference of its own: the piece must get a parent or be retained before
    // the autorelease takes effect.
    obj->autorelease();
    return obj;
}

uint64_t kpx_Obj::matchCodeOf(const std::string& key) {
    if (key.size() > 7) return kLongMatchCode;
    // The length goes in first, so keys of different lengths cannot share a number. "AB" starts as
    // 2, becomes 0x241 and ends as 0x24142. With seven characters the top byte is 7, so no short
    // key can equal kLongMatchCode, whose bits are all set.
    uint64_t code = key.size();
    for (const char ch : key) code = code << 8 | static_cast<unsigned char>(ch);
    return code;
}

// The match code and flag are copies of record fields, so a record must be set through here or
// they would no longer agree with it.
void kpx_Obj::useRecord(std::shared_ptr<const OBJ> record) {
    m_record = std::move(record);
    m_matchCode = matchCodeOf(m_record->MatchKey);
    m_canMatch = kpx_isFlag(m_record->CanMatch, 'Y');
}

kpx_Obj::kpx_Obj() {
    useRecord(noRecord());
    m_ScaleFactor = 1;
    m_ObjSkillType = SKILL_NONE;
    m_ObjActionType = ACTION_NONE;
    m_IsEnabeled = true;
    m_ObjScale = 1;
}

bool kpx_Obj::InitObj(int row, int col, const std::string& code, bool canAction) {
    setRow(row);
    setCol(col);
    // "A#B" gives the key "A" and leaves "B" for the action below; a code without '#' is used
    // whole.
    const std::string key = code == "@" || code.empty() ? drawSpawnKey() : code.substr(0, code.find('#'));
    useRecord(kpx_ObjData::SharedGameObjData()->ShareOBJByKey(key));
    attachArmature();

    if (code.size() > 2 && code[1] == '#') {
        if (code[2] == 'B') attachAction("kpx_zhadan", "B");
        if (code[2] == 'T') attachAction("kpx_jiashi", "T");
    }
    // Runs after the code's own action, which it must find in place in order to leave it alone.
    if (canAction && m_record->CanCarryAction == "Y") drawActionByChance();

    play("_Static");
    setContentSize(m_armature->getContentSize());
    // Also resets the scale that a reused animation object may have kept from its previous piece.
    setPressed(false);
    // Comes last because a gift starts the select movement, which the "_Static" movement above
    // would otherwise replace.
    if (canAction) takeGift();
    return true;
}

std::string kpx_Obj::drawSpawnKey() const {
    const auto& chances = kpx_LevelData::getInstance()->m_spawnChances;
    if (chances.empty()) {
        engine::logOnce("kpx_Obj.emptySpawn", "kpx_Obj: the level has no spawn weights; new pieces are \"A\"");
        return "A";
    }
    // Weights come from the level file: summed wide, so that no weight can overflow the sum.
    long long sum = 0;
    for (const auto& chance : chances) sum += chance.second;
    // With weights A 10 and B 30 the sum is 40; a draw of 0.5 gives f = 20. The running total is
    // 10 after A, too small, and 40 after B, so B is returned.
    const long long f = static_cast<long long>(kpx_Random::unitFloat() * static_cast<float>(sum));
    long long total = 0;
    for (const auto& chance : chances) {
        total += chance.second;
        if (total >= f) return chance.first;
    }
    // Reached when f is above the final total, as can happen if a very large sum is rounded up on
    // its way to float.
    return chances.back().first;
}

// Borrows an idle object of the record's armature name or, failing that, creates one and hands it
// to the pool. Both ways end in the same set-up, so a reused object starts like a new one.
void kpx_Obj::attachArmature() {
    kpx_MyArmaturePool* pool = kpx_MyArmaturePool::SharedArmaturePool();
    const char* name = m_record->ArmatureName.c_str();
    // A colour clearer always gets a fresh object.
    const bool fresh = m_record->AnimName == "kpx_caiqiu";
    kpx_MyArmature* armature = fresh ? nullptr : pool->getMyArmatureByKey(name);
    if (!armature) {
        armature = kpx_MyArmature::create(name);
        armature->setReusable(!fresh);
        armature->setTag(1);
        pool->pushMyArmature(armature);
    } else {
        armature->stopAllActions();
        // The object may still be a child of the piece that had it before, and it must leave that
        // parent before addChild below.
        armature->removeFromParentAndCleanup(true);
        armature->setTag(1);
        armature->setIsUse(true);
        armature->setVisible(true);
    }
    // Handlers of the object's previous piece must not reach this one.
    armature->getAnimation()->setFrameEventCallFunc(nullptr);
    armature->getAnimation()->setMovementEventCallFunc(nullptr);
    armature->setPosition(0, 0);
    addChild(armature, 2);
    armature->setKey(name);
    armature->setIsUse(true);
    m_armature = armature;
}

// Call it at most once per piece: m_actionNode is overwritten without removing an earlier overlay.
// Any key other than "B" or "T" leaves the piece without an action.
void kpx_Obj::attachAction(const std::string& armatureName, const std::string& actionKey) {
    if (actionKey != "B" && actionKey != "T") return;
    m_actionNode = engine::Armature::create(armatureName);
    addChild(m_actionNode, 2, 3);
    if (actionKey == "B") {
        setObjActionType(ACTION_BOMB);
        m_actionNode->getAnimation()->play("kpx_zhadan_Static");
    } else {
        setObjActionType(ACTION_TIME);
        m_actionNode->getAnimation()->play("kpx_jiashi_Static");
        m_actionNode->setScale(0.5f);
    }
}

void kpx_Obj::drawActionByChance() {
    // Drawn before the early returns, so each call takes one number from the generator however it
    // ends.
    const int d = static_cast<int>(kpx_Random::unit() * 100);
    // A piece whose code gave it an action keeps that one: a second overlay would never fire.
    if (getObjActionType() != ACTION_NONE) return;
    kpx_UserData* user = kpx_UserData::sharedUserData();
    if (user->getisGameCompleted()) return;
    const auto& chances = kpx_LevelData::getInstance()->m_actionChances;
    if (chances.empty()) return;  // most levels: the stored loss count is not even read
    const int losses = user->getLevelLoseTimes(user->CurrentLevel);
    long long sum = 0;
    for (const auto& [key, percent] : chances) {
        // Chances add up along the list, and losses raise only those above zero. With percents 3
        // and 9 and 4 losses, the first counts 7 and the second min(13, 10) = 10, so the limits
        // are 7 and 17: d = 5 picks the first, d = 12 the second, and d = 40 none.
        sum += percent > 0 ? std::min(static_cast<long long>(percent) + losses, static_cast<long long>(kChanceCap))
                           : percent;
        if (d < sum) {
            const ObjAction action = kpx_ActionData::SharedActionData()->GetObjActionByKey(key);
            attachAction(action.ArmatureName, action.ActionKey);
            return;
        }
    }
}

SkillType kpx_Obj::giftSkillType(int giftKind) {
    switch (giftKind) {
        case 1: return SKILL_H;
        case 2: return SKILL_V;
        case 3: return SKILL_X;
        case 4: return SKILL_COLOR;
        default: return SKILL_NONE;
    }
}

std::string kpx_Obj::giftColourKey(int condType) {
    if (condType < 0 || condType > 5) return std::string();
    return std::string(1, static_cast<char>('A' + condType));
}

// Pieces created once the board has placed its first ones take the gifts that are left.
void kpx_Obj::takeGift() {
    if (!kpx_ConfigData::GameInitGiftFinish || kpx_ConfigData::GameGiftCount < 1) return;
    if (m_record->Key != giftColourKey(kpx_ConfigData::GameGiftCondType)) return;
    const SkillType gift = giftSkillType(kpx_ConfigData::GameGiftSkillType);
    // An unknown kind returns before the count goes down, so no gift is used up.
    if (gift == SKILL_NONE) return;
    // In a piece made by create m_atlas is still null here, so the UseAction inside this call does
    // not fire an overlay the piece already carries.
    ChangeObjSkillType(gift);
    if (--kpx_ConfigData::GameGiftCount == 0) {
        // Clearing this flag makes the first test above turn later pieces away.
        kpx_ConfigData::GameInitGiftFinish = false;
        kpx_ConfigData::GameCanGift = false;
    }
}

void kpx_Obj::SetMapLayer(kpx_Atlas* atlas) {
    m_atlas = atlas;
    if (!atlas) return;
    // A cell of 63 points gives 63 / 84 = 0.75. This scales the whole node, overlays included,
    // while setPressed scales just the animation object inside it.
    setScaleFactor(atlas->getCellSize() / kCellArtSize);
    setScale(getScaleFactor());
}

// ---- looks -----------------------------------------------------------------------------------

void kpx_Obj::play(const std::string& suffix) {
    if (!m_armature) return;
    // One buffer for every name: pieces start a movement at each creation, fall and landing.
    static std::string movement;
    // The record's AnimName is the stem: "kpx_hong" with "_Static" plays "kpx_hong_Static".
    movement.assign(m_record->AnimName).append(suffix);
    m_armature->getAnimation()->play(movement);
}

bool kpx_Obj::isArmtureHaveMovent(engine::Armature* animation, const std::string& name) {
    return animation && animation->getAnimation()->hasMovement(name);
}

void kpx_Obj::SelectMe() {
    setIsSelect(true);
    play("_SelectMe");
}

void kpx_Obj::UnSelectMe() {
    setIsSelect(false);
    play("_UnSelectMe");
}

void kpx_Obj::setPressed(bool pressed) {
    if (m_armature) m_armature->setScale(pressed ? kPressedScale : kRestScale);
}

void kpx_Obj::MoveDownAnimation() {
    // Set before the removal test, so the flag follows the fall even when a removal movement is
    // playing and must not be replaced.
    setIsMoveing(true);
    if (getIsRemoveing()) return;
    if (isSpecial(getObjSkillType())) {
        SelectMe();
    } else {
        play("_MoveDown");
    }
}

void kpx_Obj::MoveDownEndAnimation() {
    setIsMoveing(false);
    if (getIsRemoveing()) return;
    if (isSpecial(getObjSkillType())) {
        // A special piece goes back to its select movement instead of a landing one, which also
        // leaves IsSelect set.
        SelectMe();
    } else {
        play("_MoveEnd");
    }
}

void kpx_Obj::propSelect() {
    if (m_selectBox) return;
    m_selectBox = engine::Sprite::create("UI/kpxother/kpx_box_select.png");
    m_selectBox->setPosition(0, 0);
    m_selectBox->setScale(1.5f);
    addChild(m_selectBox);
}

void kpx_Obj::propUnSelect() {
    if (!m_selectBox) return;
    m_selectBox->removeFromParentAndCleanup(true);
    // isPropSelected and the guard in propSelect go by this pointer, so it must not outlive the
    // box.
    m_selectBox = nullptr;
}

void kpx_Obj::PlayRemoving() {
    if (getObjSkillType() == SKILL_COLOR) play("_Removing");
}

void kpx_Obj::playAnimQaiang2() {
    if (m_armature) {
        m_armature->getAnimation()->stop();
        m_armature->stopAllActions();
    }
    stopAllActions();
    setZOrder(kTopZOrder);
    play("_Static2");
}

int kpx_Obj::getScoreColor() const {
    // Each text is parsed once: the HUD asks the colour of every piece removed.
    static std::unordered_map<std::string, int> parsed;
    const std::string& text = m_record->ScoreColor;
    if (const auto known = parsed.find(text); known != parsed.end()) return known->second;
    const std::vector<std::string> parts = kpx_StringUtil::shareStringUtil()->split(text, ";");
    const auto byte = [](const std::string& part) { return std::atoi(part.c_str()) & 0xFF; };
    // "255;128;0" gives 255 | 128 << 8 | 0 = 33023. The mask keeps each part within its own byte,
    // so 256 counts as 0 and cannot spill into the next colour.
    const int colour = parts.size() < 3 ? 0xFFFFFF : byte(parts[0]) | byte(parts[1]) << 8 | byte(parts[2]) << 16;
    parsed.emplace(text, colour);
    return colour;
}

// ---- specials, actions, removal --------------------------------------------------------------

void kpx_Obj::ChangeObjSkillType(SkillType type) {
    // A piece can change kind more than once; the old overlay goes first so that two never show
    // together.
    if (m_skillNode) m_skillNode->removeFromParentAndCleanup(true);
    m_skillNode = engine::Armature::create("kpx_skillAnimation");
    addChild(m_skillNode, 3, 2);
    // Must come before UseAction below: a bomb's blast covers the piece's own cell too, and this
    // flag makes the blast pass it over.
    setIgnoreCheck(true);
    setObjSkillType(type);
    switch (type) {
        case SKILL_H: m_skillNode->getAnimation()->play("kpx_skillAnimation_H"); break;
        case SKILL_V: m_skillNode->getAnimation()->play("kpx_skillAnimation_V"); break;
        case SKILL_HV: m_skillNode->getAnimation()->play("kpx_skillAnimation_HV"); break;
        case SKILL_BOMB: m_skillNode->getAnimation()->play("kpx_skillAnimation_Bomb"); break;
        case SKILL_X: m_skillNode->getAnimation()->play("kpx_skillAnimation_X"); break;
        case SKILL_COLOR: m_skillNode->setVisible(false); break;
        case SKILL_NONE: break;
    }
    SelectMe();
    UseAction();
}

void kpx_Obj::UseAction() {
    if (!m_atlas) return;
    if (getObjActionType() == ACTION_BOMB) {
        kpx_RemoveLogic* logic = m_atlas->getLogic();
        if (logic) logic->PlayZhadan(this);
        kpx_EffectSound::play("skillBomb");
        for (int r = getRow() - 1; r <= getRow() + 1; ++r) {
            for (int c = getCol() - 1; c <= getCol() + 1; ++c) {
                kpx_Obj* piece = m_atlas->getObj(r, c);
                // Empty cells, pieces left out of this wave and records that do not allow blasting
                // are skipped, and get no score either.
                if (!piece || piece->getIgnoreCheck() || piece->getRecord().CanBeBlasted != "Y") continue;
                piece->setScore(35);
                if (piece->getObjSkillType() == SKILL_COLOR) {
                    // A colour clearer caught in the blast is not marked like the others; the
                    // remove logic is told which piece set it off.
                    if (logic) logic->removeHomochromy(this, piece);
                } else {
                    piece->setIsNeedRemove(true);
                }
            }
        }
    } else if (getObjActionType() == ACTION_TIME) {
        if (m_actionNode) m_actionNode->getAnimation()->play("kpx_jiashi_Remove");
        m_atlas->addTime();
        m_atlas->addTimeAnim(getPosition());
    }
}

void kpx_Obj::RemoveObj(SkillType type) {
    if (getIsRemoveing()) return;
    ++m_removeStarts;
    setIsRemoveing(true);
    // A second guard beside the removing flag: the count returns to 0 when the removal ends or an
    // overlay takes the hit, and until then another call goes no further.
    if (m_removeStarts != 1) return;
    if (type != SKILL_NONE) kpx_EffectSound::play("hecheng");
    // Must be stored before RemoveObjAction, since a movement that cannot play ends the removal
    // inside that call.
    m_pendingSkill = type;
    if (m_atlas && m_atlas->getLogic()) m_atlas->getLogic()->forgetTouchedObj(this);
    RemoveObjAction(nullptr);
}

void kpx_Obj::RemoveObjAction(engine::Node* node) {
    (void)node;
    if (!m_atlas) return;
    engine::RefPtr<kpx_Obj> self(this);  // a compound piece leaves the board below
    kpx_RemoveLogic* logic = m_atlas->getLogic();
    if (logic && !logic->UseExplodeObj(this)) {
        // An overlay took the hit: the piece stays as it was, removable again later.
        setIsRemoveing(false);
        m_removeStarts = 0;
        return;
    }
    kpx_EffectSound::play(m_record->RemoveSound);
    m_atlas->RemoveObj(this);
    UseAction();

    if (getIsCompound()) {
        if (m_record->CompoundKey == "N") {
            // The cell may already hold another piece, which must not be wiped out; onRemoveEnd
            // makes the same test.
            if (m_atlas->getObj(getRow(), getCol()) == this) m_atlas->setObj(getRow(), getCol(), nullptr);
        } else {
            placeSuccessor(m_record->CompoundKey);
        }
        RemoveGameObj();
        return;
    }
    // A plain colour reached by a colour-clearer flight stays visible and plays its own "_Remove2"
    // above the other pieces, without the board's showRemove.
    if (getcaiqiuxiaochu() == 5 && isColourPrefix(m_record->AnimName)) {
        m_armature->getAnimation()->stop();
        setZOrder(kTopZOrder);
        m_armature->setIsUse(true);
        playRemoveMovement("_Remove2");
    } else {
        m_atlas->showRemove(this);
        m_armature->getAnimation()->stop();
        m_armature->setVisible(false);  // the board shows the removal; this movement only times it
        playRemoveMovement("_Remove");
    }
    if (m_skillNode) m_skillNode->setVisible(false);
}

// The removal ends at the movement's "RemoveEnd", or at once when the movement cannot play.
void kpx_Obj::playRemoveMovement(const std::string& suffix) {
    // Held weakly because the piece may be gone before the event comes; the handler then does
    // nothing.
    engine::WeakRef<kpx_Obj> self(this);
    m_armature->getAnimation()->playUntilFrameEvent(m_record->AnimName + suffix, "RemoveEnd", [self] {
        if (self) self->onRemoveEnd();
    });
}

void kpx_Obj::onRemoveEnd() {
    // A repeated "RemoveEnd" stops here, so the cell is not refilled twice.
    if (getIsRmoved() || !m_atlas) return;
    setIsRmoved(true);
    engine::RefPtr<kpx_Obj> self(this);
    kpx_Obj* next = nullptr;
    if (m_record->RemoveTo == "N") {
        if (m_atlas->getObj(getRow(), getCol()) == this) m_atlas->setObj(getRow(), getCol(), nullptr);
        // With no RemoveTo piece, the cell is refilled only for a pending special: an "A" removed
        // with SKILL_H leaves a new "A" that becomes the row blast below, while SKILL_COLOR leaves
        // an "N".
        if (m_pendingSkill != SKILL_NONE) next = placeSuccessor(m_pendingSkill == SKILL_COLOR ? "N" : m_record->Key);
    } else {
        next = placeSuccessor(m_record->RemoveTo);
    }
    // The successor already has its board, so an action overlay it drew by chance at creation
    // fires here.
    if (next && m_pendingSkill != SKILL_NONE) next->ChangeObjSkillType(m_pendingSkill);

    // The piece stays a child of the board for now; the pool takes it off once the movement has
    // stopped.
    kpx_MyArmaturePool::SharedArmaturePool()->pushChange(m_armature);
    setIsRemoveing(false);
    m_removeStarts = 0;
    setZOrder(kFinishedZOrder);
}

// The piece that takes this one's cell: on the board, in the matrix, out of this wave's checks.
kpx_Obj* kpx_Obj::placeSuccessor(const std::string& key) {
    // The key goes through InitObj like any code, so "@" or an empty one draws from the spawn
    // weights.
    kpx_Obj* next = create(getRow(), getCol(), key, true);
    next->SetMapLayer(m_atlas);
    next->setPosition(m_atlas->positionOfItem(getRow(), getCol()));
    // The board takes ownership before the matrix points at the piece, as the matrix itself keeps
    // nothing alive.
    m_atlas->addChild(next, kpx_Atlas::kObjZOrder);
    m_atlas->setObj(getRow(), getCol(), next);
    next->setIgnoreCheck(true);
    return next;
}

// The object leaves with its movement stopped, so the pool can reuse it at the next frame.
void kpx_Obj::releaseArmature() {
    if (!m_armature) return;
    m_armature->getAnimation()->stop();
    // m_armature keeps its value, so this can run again after onRemoveEnd; pushChange ignores an
    // object that has already left the piece list.
    kpx_MyArmaturePool::SharedArmaturePool()->pushChange(m_armature);
}

void kpx_Obj::RemoveGameObj() {
    // Leaving the parent may drop the last reference, so this one keeps the piece alive until the
    // function returns.
    engine::RefPtr<kpx_Obj> self(this);
    releaseArmature();
    removeFromParentAndCleanup(true);
}
