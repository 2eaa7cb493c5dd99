#include "kpx_LineMode.h"

#include <algorithm>

#include "kpx_Atlas.h"
#include "kpx_CsvTable.h"
#include "kpx_EffectSound.h"
#include "kpx_Line.h"
#include "kpx_Obj.h"
#include "kpx_TutorialManager.h"

namespace {

// The neighbours of a cell in the order their circles are tried.
constexpr int kNeighbours[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};

kpx_TutorialManager* tutorial() { return kpx_TutorialManager::getInstance(); }

// Degrees, clockwise, of the step from one cell to its neighbour (rows grow downward).
float stepRotation(int dRow, int dCol) {
    if (dRow == 0) return dCol > 0 ? 0 : 180;
    if (dCol == 0) return dRow > 0 ? 90 : 270;
    if (dRow > 0) return dCol > 0 ? 45 : 135;
    return dCol > 0 ? 315 : 225;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

kpx_LineMode* kpx_LineMode::create(kpx_Atlas* atlas) {
    auto* mode = new kpx_LineMode();
    mode->Init(atlas);
    mode->autorelease();
    return mode;
}

bool kpx_LineMode::Init(kpx_Atlas* atlas) {
    m_atlas = atlas;
    m_cols = atlas ? atlas->getCols() : 0;
    m_rows = atlas ? atlas->getRows() : 0;
    return true;
}

// ---- board interface -------------------------------------------------------------------------

kpx_RemoveLogic::ObjList kpx_LineMode::getLineObjs() const {
    ObjList objs;
    for (const engine::WeakRef<kpx_Obj>& obj : m_lineObjs)
        if (isOnBoard(obj.get())) objs.push_back(obj.get());
    return objs;
}

bool kpx_LineMode::inPath(const kpx_Obj* obj) const {
    return std::any_of(m_lineObjs.begin(), m_lineObjs.end(),
                       [obj](const engine::WeakRef<kpx_Obj>& p) { return p.get() == obj; });
}

// A path left over from a touch that never ended is dropped first.
bool kpx_LineMode::TouchBegan(engine::Touch* touch) {
    m_lineEnd.reset();
    m_nextObj.reset();
    if (!m_lineObjs.empty()) dropPath();
    if (!m_canTouch) return false;
    if (kpx_Obj* first = ObjOfPoint(touch->getLocation())) {
        m_lineEnd = first;
        first->SelectMe();
        m_lineObjs.emplace_back(first);
    }
    return true;
}

void kpx_LineMode::TouchMoved(engine::Touch* touch) {
    kpx_Obj* end = m_lineEnd.get();
    if (!end || !m_canTouch || !isOnBoard(end)) return;
    const float radius = end->getContentSize().width / 2 - 2;
    const int row = end->getRow();
    const int col = end->getCol();
    for (const auto& step : kNeighbours) {
        const int r = row + step[0];
        const int c = col + step[1];
        if (!isCircleCollision(PositionOfItem(r, c), radius, touch->getLocation(), 1)) continue;
        if (r < 0 || c < 0 || r >= m_rows || c >= m_cols || !checkAndConnect(r, c)) return;
        m_nextObj = objAt(r, c);
        connectObj();
        return;
    }
}

// ---- drawing the path ------------------------------------------------------------------------

bool kpx_LineMode::checkAndConnect(int row, int col) {
    kpx_Obj* next = objAt(row, col);
    kpx_Obj* end = m_lineEnd.get();
    if (!next || !end) return false;
    if (m_lineObjs.size() >= 2) {
        endWave();
        kpx_Obj* before = m_lineObjs[m_lineObjs.size() - 2].get();
        if (before && before->getRow() == row && before->getCol() == col) {
            restLook(end);
            m_lineEnd = before;
            dropSegment(before);
            m_lineObjs.pop_back();
            return false;
        }
    }
    if (inPath(next)) return false;
    return joins(end, next);
}

bool kpx_LineMode::joins(const kpx_Obj* end, const kpx_Obj* next) {
    return next && kpx_isFlag(next->getRecord().CanMove, 'Y') && next->hasMatchKeyOf(*end);
}

// The pieces a touch starts a path on (ObjOfPoint in line mode).
bool kpx_LineMode::startsPath(const kpx_Obj* obj) const {
    return isCanRemove(obj) && kpx_isFlag(obj->getRecord().CanMove, 'Y');
}

bool kpx_LineMode::hasPath() const {
    const auto neighbour = [this](const kpx_Obj* obj, const int step[2]) -> kpx_Obj* {
        const int r = obj->getRow() + step[0];
        const int c = obj->getCol() + step[1];
        return r >= 0 && c >= 0 && r < m_rows && c < m_cols ? objAt(r, c) : nullptr;
    };
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            const kpx_Obj* first = objAt(r, c);
            if (!first || !startsPath(first)) continue;
            for (const auto& step : kNeighbours) {
                const kpx_Obj* second = neighbour(first, step);
                if (!joins(first, second)) continue;
                for (const auto& next : kNeighbours) {
                    const kpx_Obj* third = neighbour(second, next);
                    if (third != first && joins(second, third)) return true;
                }
            }
        }
    }
    return false;
}

bool kpx_LineMode::isDeadBoard() const { return m_canTouch && m_lineObjs.empty() && !isCellRemoving() && !hasPath(); }

void kpx_LineMode::connectObj() {
    kpx_Obj* next = m_nextObj.get();
    kpx_Obj* end = m_lineEnd.get();
    if (!next || !end) return;
    m_lineObjs.emplace_back(next);
    next->SelectMe();
    createLine(end, next);
    m_lineEnd = next;
    m_nextObj.reset();
}

void kpx_LineMode::createLine(kpx_Obj* from, kpx_Obj* to) {
    if (!m_atlas || !from || !to) return;
    kpx_Line* segment = kpx_Line::createMaskedSprite();
    segment->setPosition((from->getPosition() + to->getPosition()) * 0.5f);
    segment->setRotation(stepRotation(to->getRow() - from->getRow(), to->getCol() - from->getCol()));
    m_atlas->addChild(segment, kSegmentZOrder, segmentTagOf(from));
}

void kpx_LineMode::dropSegment(const kpx_Obj* obj) {
    if (m_atlas && obj) m_atlas->removeChildByTag(segmentTagOf(obj));
}

void kpx_LineMode::restLook(kpx_Obj* obj) {
    if (obj->getObjSkillType() == SKILL_NONE) {
        obj->UnSelectMe();
    } else {
        obj->SelectMe();
    }
}

// Pieces put in by the last wave (a special's successor, say) take part in checks and blasts
// again.
void kpx_LineMode::endWave() {
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (kpx_Obj* obj = objAt(r, c)) obj->setIgnoreCheck(false);
}

// ---- release ---------------------------------------------------------------------------------

void kpx_LineMode::TouchEnded(engine::Touch* touch) {
    (void)touch;
    m_lineEnd.reset();
    m_nextObj.reset();
    if (getLineObjs().size() < static_cast<size_t>(kMinPath)) {
        dropPath();
    } else {
        removePath();
    }
}

void kpx_LineMode::dropPath() {
    for (kpx_Obj* obj : getLineObjs()) {
        restLook(obj);
        dropSegment(obj);
    }
    m_lineObjs.clear();
}

// The pieces stay selected until their removal starts, on the next quiet frame. Each scores as a
// piece of a line of the path's length.
void kpx_LineMode::removePath() {
    const ObjList path = getLineObjs();
    const int score = m_scoreBase + (static_cast<int>(path.size()) - kMinPath) * m_scoreStep;
    for (size_t i = 0; i < path.size(); ++i) {
        path[i]->setIsNeedRemove(true);
        path[i]->setRemoveNum(static_cast<int>(i) + 1);
        path[i]->setScore(score);
        dropSegment(path[i]);
    }
    m_lineObjs.clear();
    tutorial()->setIsTimeToTutorial(false);
    kpx_EffectSound::play("elimate");
    if (m_atlas) m_atlas->GameMove();
}

// ---- per-frame driver ------------------------------------------------------------------------

void kpx_LineMode::CheckAndRemoveChain() {
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            kpx_Obj* obj = objAt(r, c);
            if (obj && obj->getIsNeedRemove() && !obj->getIgnoreCheck() && !obj->getIsRemoveing())
                CheckObj(obj, SKILL_NONE);
        }
    }
}

// Touches wait for rest: nothing moving, marked or being removed. The wave ends once no removal
// runs, even with pieces still marked: a piece that turned special after a blast marked it (a
// level-end bonus flight landing on it) is left out of the wave, and only the end of the wave
// lets its removal start; waiting for no marks would wait on it for ever.
void kpx_LineMode::update(float dt) {
    (void)dt;
    if (!m_atlas) return;
    bool removing = false;
    bool marked = false;
    m_isBusy = false;
    for (int r = 0; r < m_rows; ++r) {
        for (int c = 0; c < m_cols; ++c) {
            if (const kpx_Obj* obj = objAt(r, c)) {
                m_isBusy = m_isBusy || isMoving(obj);
                removing = removing || obj->getIsRemoveing();
                marked = marked || obj->getIsNeedRemove();
            }
        }
    }
    m_canTouch = !m_isBusy && !removing && !marked;
    if (m_isBusy) return;
    if (!removing) endWave();
    CheckAndRemoveChain();
    if (!isCellRemoving()) {
        tutorial()->setIsTimeToTutorial(m_canTouch && m_lineObjs.empty());
        driveTutorial();
    }
    m_isBusy = true;
}
