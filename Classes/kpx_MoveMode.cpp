#include "kpx_MoveMode.h"

#include <algorithm>

#include "engine/core/Actions.h"
#include "engine/core/Log.h"
#include "kpx_Atlas.h"
#include "kpx_CsvTable.h"
#include "kpx_EffectSound.h"
#include "kpx_Grid.h"
#include "kpx_MoveSearch.h"
#include "kpx_Obj.h"
#include "kpx_Random.h"
#include "kpx_Subjoin.h"
#include "kpx_TutorialManager.h"
#include "kpx_UserData.h"

namespace {

constexpr char kTipsKey[] = "tipsTimer";
constexpr float kStalemateWait = 0.5f;    // from the dead board to the shrink
constexpr float kShrinkTime = 0.5f;       // shrink and grow of a reshuffle
constexpr float kDealDelay = 0.55f;       // from the shrink to the deal
constexpr float kShuffleTurn = 720;       // degrees

engine::Action* tagged(engine::Action* action, int tag) {
    action->setTag(tag);
    return action;
}

kpx_TutorialManager* tutorial() { return kpx_TutorialManager::getInstance(); }
bool gameFinished() { return kpx_UserData::sharedUserData()->getisGameFinished(); }
bool gameCompleted() { return kpx_UserData::sharedUserData()->getisGameCompleted(); }

constexpr uint64_t kLongKey = kpx_Obj::kLongMatchCode;

// ---- the combination table -------------------------------------------------------------------

enum class Blast { None, H, V, HV, X, ThreeRows, ThreeCols, Bomb2, ClearA, ClearB, ClearAll };

struct Combo {
    bool bPlain;   // b turns plain, so that it does not go off later
    bool bMarked;  // b is marked for removal
    Blast first;
    Blast then;
};

constexpr Combo kNothing{false, false, Blast::None, Blast::None};

// Rows: the dragged piece a; columns: the other piece b; both in the order row blast, column
// blast, bomb, diagonal blast, colour clearer.
constexpr Combo kCombos[5][5] = {
    {{true, false, Blast::HV, Blast::None}, {true, false, Blast::HV, Blast::None},
     {false, false, Blast::ThreeRows, Blast::None}, {true, true, Blast::X, Blast::H},
     {false, false, Blast::ClearA, Blast::None}},
    {{true, false, Blast::HV, Blast::None}, {true, false, Blast::HV, Blast::None},
     {false, false, Blast::ThreeCols, Blast::None}, {true, true, Blast::X, Blast::V},
     {false, false, Blast::ClearA, Blast::None}},
    {{true, false, Blast::ThreeRows, Blast::None}, {true, false, Blast::ThreeCols, Blast::None},
     {true, false, Blast::Bomb2, Blast::None}, {true, true, Blast::X, Blast::None},
     {false, false, Blast::ClearA, Blast::None}},
    {{true, true, Blast::X, Blast::H}, {true, true, Blast::X, Blast::V}, {true, true, Blast::Bomb2, Blast::None},
     {true, true, Blast::HV, Blast::X}, {false, false, Blast::ClearA, Blast::None}},
    {{false, false, Blast::ClearB, Blast::None}, {false, false, Blast::ClearB, Blast::None},
     {false, false, Blast::ClearB, Blast::None}, {false, false, Blast::ClearB, Blast::None},
     {false, false, Blast::ClearAll, Blast::None}},
};

int comboIndex(SkillType type) {
    switch (type) {
        case SKILL_H: return 0;
        case SKILL_V: return 1;
        case SKILL_BOMB: return 2;
        case SKILL_X: return 3;
        case SKILL_COLOR: return 4;
        default: return -1;
    }
}

// A clearer with a plain piece or a cross blast clears the other's colour; any other pair with a
// plain piece or a cross blast does nothing beyond the swap.
Combo comboFor(SkillType a, SkillType b) {
    const int row = comboIndex(a);
    const int col = comboIndex(b);
    if (row >= 0 && col >= 0) return kCombos[row][col];
    if (a == SKILL_COLOR) return {false, false, Blast::ClearB, Blast::None};
    if (b == SKILL_COLOR) return {false, false, Blast::ClearA, Blast::None};
    return kNothing;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------------

kpx_MoveMode* kpx_MoveMode::create(kpx_Atlas* atlas) {
    auto* mode = new kpx_MoveMode();
    mode->Init(atlas);
    mode->autorelease();
    return mode;
}

bool kpx_MoveMode::Init(kpx_Atlas* atlas) {
    m_atlas = atlas;
    m_cols = atlas ? atlas->getCols() : 0;
    m_rows = atlas ? atlas->getRows() : 0;
    startTipsTimer();
    return true;
}

// ---- board interface -------------------------------------------------------------------------

template <class Visit>
void kpx_MoveMode::forEachCell(Visit visit) const {
    for (int r = 0; r < m_rows; ++r)
        for (int c = 0; c < m_cols; ++c)
            if (!visit(r, c)) return;
}

template <class Pred>
bool kpx_MoveMode::anyObj(Pred pred) const {
    if (!m_atlas) return false;
    for (const kpx_Obj* obj : m_atlas->getObjCells())
        if (obj && pred(obj)) return true;
    return false;
}

// Scan, dead-board check and tutorial only on a board where nothing moves and no tile or overlay
// is being removed; marked pieces start their removal every frame.
void kpx_MoveMode::update(float dt) {
    (void)dt;
    if (!m_atlas) return;
    bool removing = false;
    if (stillBoardKept()) {
        m_isBusy = false;
        removing = m_stillRemoving;
    } else {
        walkForMoves(removing);
    }
    m_canTouch = !m_isBusy && !removing;
    if (!m_isBusy && !isCellRemoving()) {
        tutorial()->setIsTimeToTutorial(m_canTouch);
        CheckAndRemoveChain();
        CheckStalemate();
        driveTutorial();
    }
    removeObj();
    m_isBusy = true;
}

// One walk: a moving piece makes the board busy; on a board at rest, a removal keeps touches out.
bool kpx_MoveMode::findsMoving(bool& removing) const {
    removing = false;
    return anyObj([&removing](const kpx_Obj* obj) {
        removing = removing || obj->getIsRemoveing();
        return isMoving(obj);
    });
}

void kpx_MoveMode::walkForMoves(bool& removing) {
    m_isBusy = findsMoving(removing);
    m_stillStamp = m_isBusy ? 0 : kpx_StateStamp::now();
    m_stillRemoving = removing;
}

// A move starts with a change the stamp counts (a piece takes a new cell), save the shrink of a
// reshuffle, which starts while m_isStalemateMoving; a removal's start and end are counted too.
bool kpx_MoveMode::stillBoardKept() {
    if (m_stillStamp != kpx_StateStamp::now() || m_isStalemateMoving) return false;
    if (s_verifyQuietScans) {
        bool removing = false;
        s_stillWalks.count(findsMoving(removing) || removing != m_stillRemoving);
    }
    return true;
}

bool kpx_MoveMode::TouchBegan(engine::Touch* touch) {
    m_firstObj = nullptr;
    m_secondObj = nullptr;
    if (!m_canTouch) return false;
    m_firstObj = ObjOfPoint(touch->getLocation());
    m_isTouching = true;
    if (m_firstObj && !m_firstObj->getIsEnabeled()) return false;
    press(m_firstObj);
    return true;
}

void kpx_MoveMode::press(kpx_Obj* obj) {
    if (m_pressed && m_pressed.get() != obj) m_pressed->setPressed(false);
    m_pressed = obj;
    if (obj) obj->setPressed(true);
}

// The four cell-sized boxes beside the first piece pick the neighbour: above, below, left, right.
void kpx_MoveMode::TouchMoved(engine::Touch* touch) {
    if (!m_firstObj || !m_canTouch) return;
    const engine::Vec2 at = m_firstObj->getPosition();
    const float w = m_firstObj->getContentSize().width / 2;
    const float h = m_firstObj->getContentSize().height / 2;
    const struct {
        engine::Rect box;
        int dRow;
        int dCol;
    } sides[4] = {
        {{at.x - w, at.y + h, 2 * w, 2 * h}, -1, 0},
        {{at.x - w, at.y - 3 * h, 2 * w, 2 * h}, 1, 0},
        {{at.x - 3 * w, at.y - h, 2 * w, 2 * h}, 0, -1},
        {{at.x + w, at.y - h, 2 * w, 2 * h}, 0, 1},
    };
    for (const auto& side : sides) {
        if (!side.box.containsPoint(touch->getLocation())) continue;
        // Off the board there is no neighbour, whatever an earlier drag of this touch picked.
        m_secondObj = m_atlas->getObj(m_firstObj->getRow() + side.dRow, m_firstObj->getCol() + side.dCol);
        press(nullptr);
        swapObj();
        return;
    }
}

void kpx_MoveMode::TouchEnded(engine::Touch* touch) {
    (void)touch;
    press(nullptr);
    m_isTouching = false;
}

void kpx_MoveMode::getColChain(kpx_Obj* obj, ObjList& list) { appendChain(obj, 0, 1, list); }

void kpx_MoveMode::getRowChain(kpx_Obj* obj, ObjList& list) { appendChain(obj, 1, 0, list); }

template <class PieceAt, class Visit>
void kpx_MoveMode::forEachInChain(const PieceAt& pieceAt, kpx_Obj* obj, int dRow, int dCol, Visit visit) const {
    if (!obj) return;
    visit(obj);
    if (obj->getIgnoreCheck() || !isCanRemove(obj)) return;
    for (int step : {-1, 1}) {
        const int stepRow = step * dRow;
        const int stepCol = step * dCol;
        for (int r = obj->getRow() + stepRow, c = obj->getCol() + stepCol;; r += stepRow, c += stepCol) {
            kpx_Obj* next = pieceAt(r, c);
            if (!next || next->getIsRemoveing() || !next->hasMatchKeyOf(*obj)) break;
            visit(next);
        }
    }
}

void kpx_MoveMode::appendChain(kpx_Obj* obj, int dRow, int dCol, ObjList& list) const {
    forEachInChain([this](int r, int c) { return objAt(r, c); }, obj, dRow, dCol,
                   [&list](kpx_Obj* piece) { list.push_back(piece); });
}

// ---- swap ------------------------------------------------------------------------------------

void kpx_MoveMode::swapObj() {
    m_isBusy = true;
    m_canTouch = false;
    kpx_Obj* first = m_firstObj;
    kpx_Obj* second = m_secondObj;
    if (!first || !second || !isCanMove(first) || !isCanMove(second) || !first->getIsEnabeled() ||
        !second->getIsEnabeled())
        return;
    closeTipsTimer();
    startTipsTimer();
    const engine::Vec2 firstAt = first->getPosition();
    const engine::Vec2 secondAt = second->getPosition();
    const auto exchange = [this, first, second] {
        const int row = first->getRow();
        const int col = first->getCol();
        first->setRow(second->getRow());
        first->setCol(second->getCol());
        second->setRow(row);
        second->setCol(col);
        m_atlas->setObj(first->getRow(), first->getCol(), first);
        m_atlas->setObj(second->getRow(), second->getCol(), second);
    };
    exchange();
    if (swapSkill(first, second)) {
        m_atlas->GameMove();
        m_isTouching = false;
        return;
    }
    ObjList runs[4];
    getColChain(first, runs[0]);
    getRowChain(first, runs[1]);
    getColChain(second, runs[2]);
    getRowChain(second, runs[3]);
    if (std::all_of(std::begin(runs), std::end(runs), [](const ObjList& run) { return run.size() <= 2; })) {
        exchange();
        kpx_EffectSound::play("error");
        first->runAction(tagged(engine::Sequence::create({engine::MoveTo::create(kSwapTime, secondAt),
                                                          engine::MoveTo::create(kSwapTime, firstAt)}),
                                kMoveTag));
        second->runAction(tagged(engine::Sequence::create({engine::MoveTo::create(kSwapTime, firstAt),
                                                           engine::MoveTo::create(kSwapTime, secondAt)}),
                                 kMoveTag));
        return;
    }
    first->runAction(tagged(engine::MoveTo::create(kSwapTime, secondAt), kMoveTag));
    second->runAction(tagged(engine::MoveTo::create(kSwapTime, firstAt), kMoveTag));
    m_canTouch = false;
    m_atlas->GameMove();
    m_isTouching = false;
}

bool kpx_MoveMode::swapSkill(kpx_Obj* a, kpx_Obj* b) {
    const SkillType ta = a->getObjSkillType();
    const SkillType tb = b->getObjSkillType();
    const bool combine = (ta != SKILL_NONE && tb != SKILL_NONE) ||
                         (ta == SKILL_COLOR && tb == SKILL_NONE && isCanRemove(b)) ||
                         (tb == SKILL_COLOR && ta == SKILL_NONE && isCanRemove(a));
    if (!combine) return false;
    engine::WeakRef<kpx_MoveMode> self(this);
    engine::WeakRef<kpx_Obj> dragged(a), other(b);
    a->runAction(tagged(engine::Sequence::create({engine::DelayTime::create(kSwapTime),
                                                  engine::CallFunc::create([self, dragged, other] {
                                                      if (self && self->isOnBoard(dragged.get()) &&
                                                          self->isOnBoard(other.get()))
                                                          self->swapSkillEnd(dragged.get(), other.get());
                                                  })}),
                        kComboTag));
    const engine::Vec2 aAt = a->getPosition();
    a->runAction(tagged(engine::MoveTo::create(kSwapTime, b->getPosition()), kMoveTag));
    b->runAction(tagged(engine::MoveTo::create(kSwapTime, aAt), kMoveTag));
    m_firstObj = nullptr;
    m_secondObj = nullptr;
    return true;
}

void kpx_MoveMode::swapSkillEnd(kpx_Obj* a, kpx_Obj* b) {
    const int r = a->getRow();
    const int c = a->getCol();
    const Combo combo = comboFor(a->getObjSkillType(), b->getObjSkillType());
    if (combo.bPlain) b->setObjSkillType(SKILL_NONE);
    if (combo.bMarked) b->setIsNeedRemove(true);
    for (Blast blast : {combo.first, combo.then}) {
        switch (blast) {
            case Blast::None: break;
            case Blast::H: ExplodeObjH(r, c); break;
            case Blast::V: ExplodeObjV(r, c); break;
            case Blast::HV: ExplodeObjHV(r, c); break;
            case Blast::X: ExplodeObjX(r, c); break;
            case Blast::ThreeRows:
                if (r > 0) ExplodeObjH(r - 1, c);
                if (r + 1 < m_rows) ExplodeObjH(r + 1, c);
                ExplodeObjH(r, c);
                break;
            case Blast::ThreeCols:
                if (c > 0) ExplodeObjV(r, c - 1);
                if (c + 1 < m_cols) ExplodeObjV(r, c + 1);
                ExplodeObjV(r, c);
                break;
            case Blast::Bomb2: ExplodeObjBOMB(r, c, 2); break;
            case Blast::ClearA: removeHomochromy(a, b); break;
            case Blast::ClearB: removeHomochromy(b, a); break;
            case Blast::ClearAll: removeALL(b, a); break;
        }
    }
}

// ---- lines and specials ----------------------------------------------------------------------

void kpx_MoveMode::getColAndRowChain(kpx_Obj* obj, ObjList& list, kpx_Obj*& cross) {
    ObjList& down = m_downRun;
    down.clear();
    getRowChain(obj, down);
    if (down.size() < 3) return;
    list.insert(list.end(), down.begin(), down.end());
    for (kpx_Obj* piece : down) {
        ObjList& across = m_acrossRun;
        across.clear();
        getColChain(piece, across);
        if (across.size() < 3) continue;
        list.insert(list.end(), across.begin() + 1, across.end());
        cross = piece;
        return;
    }
}

bool kpx_MoveMode::s_verifyQuietScans = false;
kpx_SkipCheck kpx_MoveMode::s_quietScans;
kpx_SkipCheck kpx_MoveMode::s_searches;
kpx_SkipCheck kpx_MoveMode::s_removalWalks;
kpx_SkipCheck kpx_MoveMode::s_restWalks;
kpx_SkipCheck kpx_MoveMode::s_stillWalks;

// The scan reads nothing else of the board until it finds a line: the pieces, their records and
// cells, whether they are marked, being removed or left out.
void kpx_MoveMode::readScanInputs(std::vector<ScanInput>& inputs) const {
    const int cells = m_atlas ? m_rows * m_cols : 0;
    inputs.resize(static_cast<size_t>(cells));
    for (int cell = 0; cell < cells; ++cell) {
        const kpx_Obj* obj = m_atlas->objOfCell(cell);
        inputs[static_cast<size_t>(cell)] =
            obj ? ScanInput{obj, &obj->getRecord(), obj->getRow(), obj->getCol(), obj->getIsNeedRemove(),
                            obj->getIsRemoveing(), obj->getIgnoreCheck()}
                : ScanInput{};
    }
}

void kpx_MoveMode::resetIgnoreChecks() {
    for (int cell = 0, cells = m_atlas ? m_rows * m_cols : 0; cell < cells; ++cell)
        if (kpx_Obj* obj = m_atlas->objOfCell(cell)) obj->setIgnoreCheck(false);
}

// Read once per scan and again after each line found, so that counting runs touches no piece.
void kpx_MoveMode::readScanCells() {
    const int cells = m_atlas ? m_rows * m_cols : 0;
    m_scanCells.resize(static_cast<size_t>(cells));
    for (int cell = 0; cell < cells; ++cell) {
        kpx_Obj* obj = m_atlas->objOfCell(cell);
        m_scanCells[static_cast<size_t>(cell)] =
            obj ? ScanCell{obj,
                           &obj->getRecord().MatchKey,
                           obj->getMatchCode(),
                           obj->getIsRemoveing() ? ScanCell::kClosed : obj->getMatchCode(),
                           obj->getRow(),
                           obj->getCol(),
                           !obj->getIsNeedRemove() && !obj->getIgnoreCheck() && obj->getCanMatch()}
                : ScanCell{};
    }
    if (cells > 0) markLongStretches();
}

// Equal keys are transitive, so a stretch of open, equal-keyed cells is found by comparing
// neighbours only; most stretches are short, and only those of three or more are written.
void kpx_MoveMode::markLongStretches() {
    ScanCell* cells = m_scanCells.data();
    // One row or column: `count` cells from `first`, `step` apart.
    const auto markAlong = [cells](int first, int step, int count) {
        const auto mark = [&](int end, int length) {
            if (length < 3) return;
            for (int i = end - length; i < end; ++i) cells[first + i * step].inLine = true;
        };
        int length = 1;
        for (int i = 1; i < count; ++i) {
            if (joins(cells[first + (i - 1) * step], cells[first + i * step])) {
                ++length;
            } else {
                mark(i, length);
                length = 1;
            }
        }
        mark(count, length);
    };
    for (int r = 0; r < m_rows; ++r) markAlong(r * m_cols, 1, m_cols);
    for (int c = 0; c < m_cols; ++c) markAlong(c, m_cols, m_rows);
}

// Runs stop at the board's edge, an empty cell, a piece being removed or another MatchKey.
int kpx_MoveMode::runLength(const ScanCell& from, int dRow, int dCol) const {
    const auto passes = [this, &from](int r, int c) {
        if (r < 0 || c < 0 || r >= m_rows || c >= m_cols) return false;
        const ScanCell& next = m_scanCells[static_cast<size_t>(r * m_cols + c)];
        return next.runKey == from.key && (from.key != kLongKey || *next.matchKey == *from.matchKey);
    };
    int length = 1;
    for (int r = from.row - dRow, c = from.col - dCol; passes(r, c); r -= dRow, c -= dCol) ++length;
    for (int r = from.row + dRow, c = from.col + dCol; passes(r, c); r += dRow, c += dCol) ++length;
    return length;
}

// An open piece in its own cell has a run of three or more exactly where its stretch does; any
// other piece counts its runs cell by cell.
bool kpx_MoveMode::startsLine(int cell) const {
    const ScanCell& at = m_scanCells[static_cast<size_t>(cell)];
    if (!at.starts) return false;
    if (at.open() && at.row * m_cols + at.col == cell) return at.inLine;
    return runLength(at, 0, 1) >= 3 || runLength(at, 1, 0) >= 3;
}

bool kpx_MoveMode::hasLine() {
    readScanCells();
    for (int cell = 0, cells = static_cast<int>(m_scanCells.size()); cell < cells; ++cell)
        if (startsLine(cell)) return true;
    return false;
}

// A scan that finds no line changes nothing but the reset of the pieces left out, which is part of
// the state it leaves: with the stamp where that scan left it, a scan would find no line.
void kpx_MoveMode::CheckAndRemoveChain() {
    const bool unchanged = m_quietScanStamp == kpx_StateStamp::now();
    if (unchanged && s_verifyQuietScans) verifySkippedScan();
    if (!unchanged) {
        const bool lineFound = scanForLines();
        m_quietScanStamp = lineFound ? 0 : kpx_StateStamp::now();
        if (!lineFound && s_verifyQuietScans) readScanInputs(m_quietScan);
    }
    if (!m_isTouching) {
        m_firstObj = nullptr;
        m_secondObj = nullptr;
    }
    removeObj();
    if (gameFinished() && m_atlas) m_atlas->toRemoveExistingSkill();
}

void kpx_MoveMode::verifySkippedScan() {
    readScanInputs(m_scanInputs);
    s_quietScans.count(m_scanInputs != m_quietScan || hasLine());
}

// Until a line is found the scan only reads the board, so it reads the cells once and counts the
// runs there; a line found is listed from the board itself, and the cells are read again once the
// line has changed the board.
bool kpx_MoveMode::scanForLines() {
    resetIgnoreChecks();
    readScanCells();
    bool lineFound = false;
    ObjList& hRun = m_hRun;
    ObjList& vRun = m_vRun;
    forEachCell([&](int r, int c) {
        const int cell = r * m_cols + c;
        if (!startsLine(cell)) return true;
        kpx_Obj* obj = m_scanCells[static_cast<size_t>(cell)].obj;
        lineFound = true;
        hRun.clear();
        vRun.clear();
        getColChain(obj, hRun);
        getRowChain(obj, vRun);
        ObjList line = hRun.size() > vRun.size() ? hRun : vRun;
        tutorial()->setIsTimeToTutorial(false);
        kpx_EffectSound::play("elimate");
        // Read first: the line's special and removals may change the board under `obj`.
        const bool makesSpecial = kpx_isFlag(obj->getRecord().MakesSpecial, 'Y');
        const std::string removeMode = obj->getRecord().RemoveMode;
        // Scored before the special is made: its host reports its removal as it starts.
        const ObjList removal = removeMode == "1" ? largestShapeThrough(line) : ObjList();
        scoreLine(removal);
        if (makesSpecial) CreateSkill(line, hRun, vRun);
        if (removeMode != "1") {
            DisposeFunction(obj, line);
            return false;  // later lines wait for the next scan
        }
        markLine(removal, hRun, vRun);
        readScanCells();
        return true;
    });
    return lineFound;
}

void kpx_MoveMode::scoreLine(const ObjList& removal) {
    const int size = static_cast<int>(removal.size());
    for (kpx_Obj* piece : removal)
        if (!piece->getIgnoreCheck()) piece->setScore(m_scoreBase + (size - 3) * m_scoreStep);
}

void kpx_MoveMode::markLine(const ObjList& removal, const ObjList& hRun, const ObjList& vRun) {
    const int size = static_cast<int>(removal.size());
    int counter = 0;
    for (kpx_Obj* piece : removal) {
        if (piece->getIgnoreCheck()) continue;
        markRemove(piece, counter);
        piece->setRemoveCount(size);
        piece->setRemoveNumType(vRun.size() < hRun.size() ? 1 : 0);
        ++counter;
    }
}

// Crossing lines make a diagonal blast at the shared piece (a colour clearer when an arm has
// five); a straight line of four makes a line blast and of five a clearer, on the swapped piece
// when it may host one, else on the line's first piece.
void kpx_MoveMode::CreateSkill(ObjList& chain, ObjList& hRun, ObjList& vRun) {
    size_t best = chain.size();
    kpx_Obj* cross = nullptr;
    for (kpx_Obj* piece : chain) {
        if (cross) break;
        kpx_Obj* shared = nullptr;
        const size_t shape = shapeThrough(piece, shared).size();
        if (!shared || shape <= best) continue;
        best = shape;
        cross = shared;
        hRun.clear();
        vRun.clear();
        getColChain(cross, hRun);
        getRowChain(cross, vRun);
    }
    if (cross) {
        forgetTouchedObj(cross);
        CheckObj(cross, hRun.size() >= 5 || vRun.size() >= 5 ? SKILL_COLOR : SKILL_X);
        return;
    }
    if (chain.size() < 4) return;
    kpx_Obj* host = nullptr;
    for (kpx_Obj* piece : chain)
        if ((piece == m_firstObj || piece == m_secondObj) && !piece->getIgnoreCheck() &&
            kpx_isFlag(piece->getRecord().CanHostSpecial, 'Y'))
            host = piece;
    if (!host) host = chain.front();
    chain.back()->setScore(m_scoreBase + (static_cast<int>(chain.size()) - 3) * m_scoreStep);
    // Each run is measured before its special starts: the start may change the board.
    const size_t across = runThrough(host, 0, 1);
    if (across >= 4) CheckObj(host, across == 4 ? SKILL_V : SKILL_COLOR);
    const size_t down = runThrough(host, 1, 0);
    if (down >= 4) CheckObj(host, down == 4 ? SKILL_H : SKILL_COLOR);
}

size_t kpx_MoveMode::runThrough(kpx_Obj* obj, int dRow, int dCol) const {
    size_t length = 0;
    forEachInChain([this](int r, int c) { return objAt(r, c); }, obj, dRow, dCol, [&length](kpx_Obj*) { ++length; });
    return length;
}

const kpx_RemoveLogic::ObjList& kpx_MoveMode::shapeThrough(kpx_Obj* obj, kpx_Obj*& cross) {
    m_shape.clear();
    getColAndRowChain(obj, m_shape, cross);
    return m_shape;
}

kpx_RemoveLogic::ObjList kpx_MoveMode::largestShapeThrough(const ObjList& line) {
    ObjList best = line;
    for (kpx_Obj* piece : line) {
        kpx_Obj* cross = nullptr;
        if (const ObjList& shape = shapeThrough(piece, cross); shape.size() > best.size()) best = shape;
    }
    return best;
}

void kpx_MoveMode::DisposeFunction(kpx_Obj* origin, ObjList& chain) {
    ObjList best = largestShapeThrough(chain);
    if (origin->getRecord().RemoveMode != "2") return;
    if (std::any_of(best.begin(), best.end(), [](const kpx_Obj* p) { return p->getRecord().CompoundKey == "B"; })) {
        int n = 1;
        for (kpx_Obj* piece : best)
            if (!piece->getIgnoreCheck()) markRemove(piece, n++);
        return;
    }
    const auto sameCell = [](const kpx_Obj* a, const kpx_Obj* b) {
        return a && b && a->getRow() == b->getRow() && a->getCol() == b->getCol();
    };
    const bool bothTouched = m_firstObj && m_secondObj;
    int n = 0;
    for (kpx_Obj* piece : best) {
        if (piece->getIgnoreCheck()) continue;
        if (bothTouched ? sameCell(piece, m_firstObj) || sameCell(piece, m_secondObj) : n == 0)
            piece->setIsCompound(true);
        markRemove(piece, n++);
    }
}

void kpx_MoveMode::markRemove(kpx_Obj* obj, int index) {
    if (!obj || obj->getIsNeedRemove()) return;
    obj->setIsNeedRemove(true);
    obj->setRemoveNum(index);
}

// ---- removal ---------------------------------------------------------------------------------

void kpx_MoveMode::removeObj() {
    m_isBusy = true;
    if (!m_atlas || kpx_Obj::countOfIsNeedRemove() == 0) return;
    // A walk that started nothing changed nothing, and the next one at the same stamp would not either.
    const uint64_t before = kpx_StateStamp::now();
    if (before == m_idleRemovalStamp) {
        if (s_verifyQuietScans) s_removalWalks.count(anyObj(waitsForRemoval));
        return;
    }
    // Each cell is read when its turn comes: a removal started here may change cells further on.
    for (int cell = 0, cells = m_rows * m_cols; cell < cells; ++cell)
        if (kpx_Obj* obj = m_atlas->objOfCell(cell); obj && waitsForRemoval(obj)) CheckObj(obj, SKILL_NONE);
    if (kpx_StateStamp::now() == before) m_idleRemovalStamp = before;
}

// ---- hints -----------------------------------------------------------------------------------

void kpx_MoveMode::startTipsTimer() {
    schedule(kTipsKey, [this](float dt) { tipsTimer(dt); }, kTipsInterval);
}

void kpx_MoveMode::closeTipsTimer() { unschedule(kTipsKey); }

void kpx_MoveMode::tipsTimer(float dt) {
    (void)dt;
    if (m_canTouch && tutorial()->isTutorialEnd() && !gameFinished()) autoTips();
}

void kpx_MoveMode::autoTips() {
    if (!m_atlas) return;
    kpx_MoveSearch::firstMove(*this, *m_atlas, kpx_MoveSearch::kHint, m_hintMove);
    if (!m_hintMove.empty()) playTipsAnim(m_hintMove);
}

void kpx_MoveMode::playTipsAnim(const ObjList& objs) {
    kpx_EffectSound::play("tips");
    for (kpx_Obj* obj : objs) m_hintPulse.play(obj);
}

// ---- reshuffle -------------------------------------------------------------------------------

bool kpx_MoveMode::CheckGameStalemate() {
    if (gameFinished()) return true;
    return m_atlas && kpx_MoveSearch::hasMove(*this, *m_atlas, kpx_MoveSearch::kStalemate);
}

void kpx_MoveMode::readSearchInputs(std::vector<SearchInput>& inputs) const {
    const int cells = m_rows * m_cols;
    inputs.resize(static_cast<size_t>(cells));
    for (int cell = 0; cell < cells; ++cell) {
        SearchInput& input = inputs[static_cast<size_t>(cell)];
        input = SearchInput{};
        if (const kpx_Obj* obj = m_atlas->objOfCell(cell))
            input = {&obj->getRecord(), obj->getObjSkillType(), obj->getRow(), obj->getCol(), false};
        const kpx_Subjoin* overlay = m_atlas->subjoinOfCell(cell);
        input.overlayHolds = overlay && !kpx_isFlag(overlay->getRecord().OverSwappable, 'Y');
    }
}

std::vector<int> kpx_MoveMode::searchedMoveCells() const {
    std::vector<int> cells;
    for (const kpx_Obj* obj : kpx_MoveSearch::firstMove(*this, *m_atlas, kpx_MoveSearch::kStalemate))
        cells.push_back(obj->getRow() * m_cols + obj->getCol());
    return cells;
}

bool kpx_MoveMode::restingBoardHasMove() {
    if (gameFinished()) return true;
    if (!m_atlas) return false;
    if (m_searchedStamp == kpx_StateStamp::now()) {
        // Verified by the move itself: an equal board gives the same first move, not only an answer.
        if (s_verifyQuietScans) {
            readSearchInputs(m_searchInputs);
            s_searches.count(m_searchInputs != m_searchedInputs || searchedMoveCells() != m_searchedMove);
        }
        return m_searchedHasMove;
    }
    m_searchedHasMove = kpx_MoveSearch::hasMove(*this, *m_atlas, kpx_MoveSearch::kStalemate);
    m_searchedStamp = kpx_StateStamp::now();
    if (s_verifyQuietScans) {
        m_searchedMove = searchedMoveCells();
        readSearchInputs(m_searchedInputs);
    }
    return m_searchedHasMove;
}

// With the stamp where the frame's first walk found nothing moving, nothing has started moving
// since and the pieces being removed are those it found; when it found none, the board is at rest
// if no piece at all is marked (a count that also holds pieces off the board: a marked one makes
// the walk needed).
void kpx_MoveMode::CheckStalemate() {
    if (m_isStalemateMoving) return;
    if (m_stillStamp == kpx_StateStamp::now() && (m_stillRemoving || kpx_Obj::countOfIsNeedRemove() == 0)) {
        if (s_verifyQuietScans) s_restWalks.count(anyObj(isBusyPiece) != m_stillRemoving);
        if (m_stillRemoving) return;
    } else if (anyObj(isBusyPiece)) {
        return;
    }
    const bool hasMove = restingBoardHasMove();
    if (hasMove || !isDeadBoardKept()) m_deadBoard.clear();
    if (hasMove || !m_deadBoard.empty()) return;
    m_isStalemateMoving = true;
    runAction(engine::Sequence::create({engine::DelayTime::create(kStalemateWait),
                                        engine::CallFunc::create([this] { UpStalemate(this); })}));
}

bool kpx_MoveMode::isShuffled(const kpx_Obj* obj) const {
    return obj && isCanMove(obj) && kpx_isFlag(obj->getRecord().CanMatch, 'Y');
}

kpx_RemoveLogic::ObjList kpx_MoveMode::shuffledObjs() const {
    ObjList list;
    for (int i = 0; i < m_rows * m_cols; ++i)
        if (kpx_Obj* obj = objAt(i / m_cols, i % m_cols); isShuffled(obj)) list.push_back(obj);
    return list;
}

void kpx_MoveMode::UpStalemate(engine::Node* node) {
    (void)node;
    if (gameCompleted() || CheckGameStalemate()) {
        m_isStalemateMoving = false;
        return;
    }
    m_shuffleObjs.clear();
    for (kpx_Obj* obj : shuffledObjs()) {
        m_shuffleObjs.emplace_back(obj);
        obj->runAction(tagged(engine::Spawn::create({engine::ScaleTo::create(kShrinkTime, 0),
                                                     engine::RotateTo::create(kShrinkTime, kShuffleTurn)}),
                              kMoveTag));
    }
    if (m_shuffleObjs.empty()) {
        m_isStalemateMoving = false;
        return;
    }
    runAction(engine::Sequence::create({engine::DelayTime::create(kDealDelay),
                                        engine::CallFunc::create([this] { StalemateMove(); })}));
}

// The pieces are dealt at random among the cells they stand in.
void kpx_MoveMode::dealOnce(ObjList pieces) {
    std::vector<int> cells;
    for (const kpx_Obj* obj : pieces) cells.push_back(obj->getRow() * m_cols + obj->getCol());
    for (int cell : cells) {
        const int k = kpx_Random::index(static_cast<int>(pieces.size()));
        kpx_Obj* obj = pieces[k];
        pieces.erase(pieces.begin() + k);
        const int row = cell / m_cols;
        const int col = cell % m_cols;
        m_atlas->setObj(row, col, obj);
        obj->setRow(row);
        obj->setCol(col);
        obj->setPosition(m_atlas->positionOfItem(row, col));
    }
}

void kpx_MoveMode::StalemateMove() {
    if (gameCompleted() || !m_atlas) {
        m_isStalemateMoving = false;
        return;
    }
    // A piece that has left the board since the shrink, or can no longer take part, is not dealt.
    ObjList pieces;
    for (const engine::WeakRef<kpx_Obj>& obj : m_shuffleObjs)
        if (isOnBoard(obj.get()) && isShuffled(obj.get())) pieces.push_back(obj.get());
    if (pieces.empty()) {
        m_isStalemateMoving = false;
        return;
    }
    dealOnce(pieces);
    bool found = CheckGameStalemate();
    for (int deal = 1; deal < kMaxDeals && !found; ++deal) {
        dealOnce(shuffledObjs());
        found = CheckGameStalemate();
    }
    if (!found) {
        engine::log("kpx_MoveMode: %d deals of the board's %zu movable pieces gave no move; the last deal stays",
                    kMaxDeals, shuffledObjs().size());
        m_deadBoard.clear();
        for (int i = 0; i < m_rows * m_cols; ++i) {
            kpx_Obj* obj = objAt(i / m_cols, i % m_cols);
            m_deadBoard.push_back({obj != nullptr, obj});
        }
    }
    engine::WeakRef<kpx_MoveMode> self(this);
    for (kpx_Obj* obj : shuffledObjs()) {
        obj->setPosition(m_atlas->positionOfItem(obj->getRow(), obj->getCol()));
        obj->runAction(tagged(engine::Spawn::create({engine::ScaleTo::create(kShrinkTime, obj->getScaleFactor()),
                                                     engine::RotateTo::create(kShrinkTime, kShuffleTurn),
                                                     engine::CallFunc::create([self] {
                                                         if (self) self->StalemateMoveEnd();
                                                     })}),
                              kMoveTag));
    }
}

void kpx_MoveMode::StalemateMoveEnd() { m_isStalemateMoving = false; }

bool kpx_MoveMode::isDeadBoard() const { return !m_isStalemateMoving && !m_deadBoard.empty() && isDeadBoardKept(); }

bool kpx_MoveMode::isDeadBoardKept() const {
    if (m_deadBoard.size() != static_cast<size_t>(m_rows * m_cols)) return false;
    for (int i = 0; i < m_rows * m_cols; ++i) {
        const kpx_Obj* obj = objAt(i / m_cols, i % m_cols);
        // A piece that has gone reads as null through its handle: it was there, so the cell changed.
        if (m_deadBoard[i].filled ? !obj || m_deadBoard[i].obj.get() != obj : obj != nullptr) return false;
    }
    return true;
}
