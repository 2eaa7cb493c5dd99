#include "kpx_flopLogic.h"

#include <cstdlib>

#include "engine/core/Actions.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "kpx_Atlas.h"
#include "kpx_ConfigData.h"
#include "kpx_CsvTable.h"
#include "kpx_EffectSound.h"
#include "kpx_Grid.h"
#include "kpx_Obj.h"
#include "kpx_Random.h"
#include "kpx_RemoveLogic.h"
#include "kpx_Subjoin.h"

namespace {

constexpr char kLandingKey[] = "moveEnd";
constexpr float kLandingDelay = 0.001f;  // after the move's own end

// The facts of a cell that a fill reads.
enum FillFact : uint16_t {
    kPiece = 1 << 0,
    kPieceCanFall = 1 << 1,     // CanFall "Y"
    kPieceHeld = 1 << 2,        // CanFall "N"
    kPieceMoving = 1 << 3,      // a move runs (action tagged kMoveTag)
    kPieceIsMoveing = 1 << 4,
    kPieceRemoving = 1 << 5,
    kNullGrid = 1 << 6,         // tile NullGrid "Y"
    kTileHolds = 1 << 7,        // tile TileCanFall "N"
    kOverlay = 1 << 8,
    kOverlayFalls = 1 << 9,     // OverCanFall "Y"
    kOverlayHolds = 1 << 10,    // OverCanFall "N"
    kOverlayReceives = 1 << 11,  // OverCanReceive "Y"
};

int drawSide() { return kpx_Random::index(1000); }

}  // namespace

bool kpx_flopLogic::s_verifyRepeatedFills = false;
int kpx_flopLogic::s_repeatedFillsVerified = 0;
int kpx_flopLogic::s_repeatedFillMismatches = 0;
kpx_SkipCheck kpx_flopLogic::s_readinessChecks;

// ---- cell tests (inline, first: the settling step asks them of every cell) --------------------

inline bool kpx_flopLogic::isNullGrid(int row, int col) const {
    const kpx_Grid* tile = m_atlas->getGrid(row, col);
    return tile && kpx_isFlag(tile->getRecord().NullGrid, 'Y');
}

inline bool kpx_flopLogic::isCanMoveDown(int row, int col) const {
    const kpx_Grid* tile = m_atlas->getGrid(row, col);
    if (tile && kpx_isFlag(tile->getRecord().TileCanFall, 'N')) return false;
    const kpx_Obj* obj = m_atlas->getObj(row, col);
    if (obj && kpx_isFlag(obj->getRecord().CanFall, 'N')) return false;
    const kpx_Subjoin* overlay = m_atlas->getSubjoin(row, col);
    return !overlay || !kpx_isFlag(overlay->getRecord().OverCanFall, 'N');
}

inline bool kpx_flopLogic::isReceiving(int row, int col) const {
    const kpx_Subjoin* overlay = m_atlas->getSubjoin(row, col);
    return overlay && !kpx_isFlag(overlay->getRecord().OverCanFall, 'Y') &&
           kpx_isFlag(overlay->getRecord().OverCanReceive, 'Y');
}

inline bool kpx_flopLogic::isMove(const kpx_Obj* obj) const {
    return obj && obj->getActionByTag(kpx_RemoveLogic::kMoveTag) != nullptr;
}

// ---- creation --------------------------------------------------------------------------------

kpx_flopLogic* kpx_flopLogic::create(kpx_Atlas* atlas) {
    auto* flop = new kpx_flopLogic();
    flop->Init(atlas);
    flop->autorelease();
    return flop;
}

bool kpx_flopLogic::Init(kpx_Atlas* atlas) {
    m_atlas = atlas;
    m_rows = atlas ? atlas->getRows() : 0;
    m_cols = atlas ? atlas->getCols() : 0;
    // Zero would make every fall take no time, a huge value take for ever.
    const int speed = kpx_ConfigData::SharedConfigData()->getIntByKey("speed", 1, kMaxSpeed, 1);
    m_fallFactor = 4.0f / static_cast<float>(speed);
    return true;
}

// ---- settling step ---------------------------------------------------------------------------

kpx_flopLogic::Readiness kpx_flopLogic::readiness() const {
    // With no piece, tile or overlay anywhere marked or being removed, nothing can make the step
    // wait: the first open cell decides.
    const bool removals = kpx_Obj::countOfIsRemoveing() > 0 || kpx_Obj::countOfIsNeedRemove() > 0 ||
                          kpx_Grid::countOfIsRemoveing() > 0 || kpx_Subjoin::countOfIsRemoveing() > 0;
    Readiness ready = Readiness::Full;
    for (int cell = 0, cells = m_rows * m_cols; cell < cells; ++cell) {
        const kpx_Obj* obj = m_atlas->objOfCell(cell);
        const kpx_Grid* tile = m_atlas->gridOfCell(cell);
        if (removals) {
            const kpx_Subjoin* overlay = m_atlas->subjoinOfCell(cell);
            if (obj && (obj->getIsRemoveing() || obj->getIsNeedRemove())) return Readiness::Waiting;
            if ((tile && tile->getIsRemoveing()) || (overlay && overlay->getIsRemoveing())) return Readiness::Waiting;
        }
        if (!obj && !(tile && kpx_isFlag(tile->getRecord().NullGrid, 'Y'))) {
            if (!removals) return Readiness::Vacant;
            ready = Readiness::Vacant;
        }
    }
    return ready;
}

// It reads the matrices, the tiles' records and the counted removal flags, all under the stamp.
kpx_flopLogic::Readiness kpx_flopLogic::keptReadiness() {
    const uint64_t now = kpx_StateStamp::now();
    if (now != m_readinessStamp) {
        m_readiness = readiness();
        m_readinessStamp = now;
    } else if (s_verifyRepeatedFills) {
        s_readinessChecks.count(readiness() != m_readiness);
    }
    return m_readiness;
}

// Every move of a settling step starts from an empty cell; on a full board the step only flips
// the sweep.
void kpx_flopLogic::CheckMove() {
    if (!m_atlas) return;
    switch (keptReadiness()) {
        case Readiness::Waiting: return;
        case Readiness::Vacant: fillVacancies(); return;
        case Readiness::Full:
            m_atlas->setBoolMusic(true);
            m_sweepLeftToRight = !m_sweepLeftToRight;
            return;
    }
}

void kpx_flopLogic::fillVacancies() {
    // The inputs are read before a fill to compare them with the last fruitless one; a fill that
    // moves nothing leaves them as they were, so without one to compare they are read after it.
    const bool compared = m_fruitlessValid;
    if (compared) readFillInputs(m_fillInputs);
    const bool repeated = compared && m_fillInputs == m_fruitlessFill;
    if (repeated && !s_verifyRepeatedFills) {
        // What the fill would do: no move starts, whatever the sides drawn.
        m_atlas->setBoolMusic(true);
        for (int i = 0; i < m_fruitlessDraws; ++i) drawSide();
        m_sweepLeftToRight = !m_sweepLeftToRight;
        return;
    }
    const int draws = m_draws, falls = m_falls;
    fillAll();
    const bool fruitless = m_falls == falls;
    if (repeated) {
        ++s_repeatedFillsVerified;
        s_repeatedFillMismatches += !fruitless || m_draws - draws != m_fruitlessDraws;
    }
    if (fruitless && !compared) readFillInputs(m_fillInputs);
    m_fruitlessValid = fruitless;
    m_fruitlessDraws = m_draws - draws;
    if (fruitless) m_fruitlessFill.swap(m_fillInputs);
}

void kpx_flopLogic::fillAll() {
    fillVacanciesExisting();
    for (int i = 0; i < m_cols; ++i) fillVacanciesByCol(m_sweepLeftToRight ? i : m_cols - 1 - i);
    m_sweepLeftToRight = !m_sweepLeftToRight;
    checkNearby();
}

void kpx_flopLogic::readFillInputs(std::vector<uint16_t>& inputs) const {
    const int cells = m_rows * m_cols;
    inputs.resize(static_cast<size_t>(cells));
    for (int cell = 0; cell < cells; ++cell) {
        uint16_t facts = 0;
        if (const kpx_Obj* obj = m_atlas->objOfCell(cell)) {
            const std::string& canFall = obj->getRecord().CanFall;
            facts |= kPiece | (kpx_isFlag(canFall, 'Y') ? kPieceCanFall : 0) |
                     (kpx_isFlag(canFall, 'N') ? kPieceHeld : 0) | (isMove(obj) ? kPieceMoving : 0) |
                     (obj->getIsMoveing() ? kPieceIsMoveing : 0) | (obj->getIsRemoveing() ? kPieceRemoving : 0);
        }
        if (const kpx_Grid* tile = m_atlas->gridOfCell(cell)) {
            facts |= (kpx_isFlag(tile->getRecord().NullGrid, 'Y') ? kNullGrid : 0) |
                     (kpx_isFlag(tile->getRecord().TileCanFall, 'N') ? kTileHolds : 0);
        }
        if (const kpx_Subjoin* overlay = m_atlas->subjoinOfCell(cell)) {
            const Subjoin& record = overlay->getRecord();
            facts |= kOverlay | (kpx_isFlag(record.OverCanFall, 'Y') ? kOverlayFalls : 0) |
                     (kpx_isFlag(record.OverCanFall, 'N') ? kOverlayHolds : 0) |
                     (kpx_isFlag(record.OverCanReceive, 'Y') ? kOverlayReceives : 0);
        }
        inputs[static_cast<size_t>(cell)] = facts;
    }
}

bool kpx_flopLogic::drawLeftFirst() {
    ++m_draws;
    return drawSide() < 500;
}

void kpx_flopLogic::fillVacanciesExisting() {
    for (int c = 0; c < m_cols; ++c) fillVacanciesExistingByCol(c);
    for (int c = 0; c < m_cols; ++c) spawnPass(c);
    m_atlas->setBoolMusic(true);
}

// ---- straight fall and spawn -----------------------------------------------------------------

bool kpx_flopLogic::passesDown(int row, int col, int startRow) const {
    return isCanMoveDown(row, col) || (row == startRow && isReceiving(row, col));
}

void kpx_flopLogic::fillVacanciesExistingByCol(int col) {
    for (int r = m_rows - 1; r >= 0; --r) {
        if (isNullGrid(r, col) || m_atlas->getObj(r, col)) continue;
        for (int k = r; k >= 0 && passesDown(k, col, r); --k) {
            kpx_Obj* obj = m_atlas->getObj(k, col);
            if (!obj) continue;
            if (isMove(obj)) break;
            m_atlas->setObj(k, col, nullptr);
            m_atlas->setObj(r, col, obj);
            obj->setRow(r);
            obj->setScale(obj->getScaleFactor());  // a hint's pulse ends here
            startFall(obj, r, col, false);
            break;
        }
    }
}

// Open cells are refilled bottom-up; the n-th piece of a run starts n cells above the top row,
// so that the new pieces enter as a column and travel the same distance.
void kpx_flopLogic::spawnPass(int col) {
    int count = 0;
    for (int r = m_rows - 1; r >= 0; --r) {
        if (isNullGrid(r, col) || m_atlas->getObj(r, col)) continue;
        bool open = true;
        for (int k = r; k >= 0 && open; --k) {
            if (!passesDown(k, col, r)) {
                count = 0;
                open = false;
            } else {
                if (k == r) ++count;
                if (m_atlas->getObj(k, col)) open = false;
            }
        }
        if (open) createAndDropObjByPoint(count, 0, col, r, col);
    }
}

void kpx_flopLogic::createAndDropObjByPoint(int count, int fromRow, int fromCol, int toRow, int toCol) {
    kpx_Obj* obj = kpx_Obj::create(toRow, toCol, "@", true);
    obj->SetMapLayer(m_atlas);
    obj->setPosition(m_atlas->positionOfItem(fromRow, fromCol) +
                     engine::Vec2(0, static_cast<float>(count) * m_atlas->getCellSize()));
    m_atlas->setObj(toRow, toCol, obj);
    m_atlas->addChild(obj, kpx_Atlas::kObjZOrder);
    startFall(obj, toRow, toCol, false);
}

void kpx_flopLogic::startFall(kpx_Obj* obj, int row, int col, bool diagonal) {
    ++m_falls;
    const engine::Vec2 to = m_atlas->positionOfItem(row, col);
    const float height = engine::Director::instance().getVisibleSize().height;
    const float seconds = (obj->getPositionY() - to.y) / (height * m_fallFactor);
    engine::Action* fall = engine::MoveTo::create(seconds, to);
    fall->setTag(kpx_RemoveLogic::kMoveTag);
    obj->runAction(fall);
    obj->MoveDownAnimation();
    // A landing still pending belongs to a move that has been replaced.
    obj->unschedule(kLandingKey);
    obj->scheduleOnce(
        kLandingKey,
        [obj, diagonal](float) {
            kpx_EffectSound::play(diagonal ? "xiediao" : "drop1");
            obj->MoveDownEndAnimation();
        },
        seconds + kLandingDelay);
}

// ---- diagonal slides -------------------------------------------------------------------------

void kpx_flopLogic::fillVacanciesByCol(int col) {
    for (int r = m_rows - 1; r >= 0; --r) {
        if (!isCanMoveDown(r, col) && !isReceiving(r, col)) continue;
        if (m_atlas->getObj(r, col) || isNullGrid(r, col)) continue;
        if (drawLeftFirst()) {
            moveDownL(r, col);
            moveDownR(r, col);
        } else {
            moveDownR(r, col);
            moveDownL(r, col);
        }
    }
}

bool kpx_flopLogic::moveDownL(int row, int col) { return slide(row, col, col - 1, true, false); }
bool kpx_flopLogic::moveDownR(int row, int col) { return slide(row, col, col + 1, true, false); }
bool kpx_flopLogic::moveDownL2(int row, int col) { return slide(row, col, col - 1, false, true); }
bool kpx_flopLogic::moveDownR2(int row, int col) { return slide(row, col, col + 1, false, true); }

// From (row - 1, fromCol) into (row, col); the column left behind falls at once.
bool kpx_flopLogic::slide(int row, int col, int fromCol, bool needsClosedAbove, bool refillOwnColumn) {
    if (m_atlas->getObj(row, col) || isNullGrid(row, col)) return false;
    if (row <= 0 || fromCol < 0 || fromCol >= m_cols) return false;
    // Nothing will come straight down into the cell.
    if (needsClosedAbove && isCanMoveDown(row - 1, col) && !isReceiving(row - 1, col)) return false;
    if (!isCanMoveDown(row - 1, fromCol)) return false;
    kpx_Obj* obj = m_atlas->getObj(row - 1, fromCol);
    if (!obj || isMove(obj)) return false;
    m_atlas->setObj(row - 1, fromCol, nullptr);
    m_atlas->setObj(row, col, obj);
    obj->setRow(row);
    obj->setCol(col);
    startFall(obj, row, col, true);
    fillVacanciesExistingByCol(fromCol);
    if (refillOwnColumn) fillVacanciesExistingByCol(col);
    return true;
}

// ---- cut-off regions -------------------------------------------------------------------------

// Each column, from the right, is looked at from the bottom up until it has been handled once: a
// column fed from above is left alone; below a blocker, the cells are fed from the side.
void kpx_flopLogic::checkNearby() {
    for (int c = m_cols - 1; c >= 0; --c) {
        bool handled = false;
        for (int r = m_rows - 1; r >= 0 && !handled; --r) {
            const kpx_Subjoin* overlay = m_atlas->getSubjoin(r, c);
            const bool holding = overlay && !kpx_isFlag(overlay->getRecord().OverCanFall, 'Y');
            if (!holding && (m_atlas->getObj(r, c) || isNullGrid(r, c))) continue;
            for (int k = r; k >= 0; --k) {
                const kpx_Obj* obj = m_atlas->getObj(k, c);
                const kpx_Subjoin* over = m_atlas->getSubjoin(k, c);
                const bool heldByOverlay = over && !kpx_isFlag(over->getRecord().OverCanFall, 'Y');
                if (obj && kpx_isFlag(obj->getRecord().CanFall, 'Y') && !heldByOverlay) {
                    handled = true;
                    break;
                }
                if (obj || isNullGrid(k, c) || heldByOverlay) {
                    if (k < r) {
                        fillVacanciesByNearby(k + 1, c);
                        handled = true;
                    }
                    break;
                }
            }
        }
    }
}

bool kpx_flopLogic::isNearbySource(int row, int col) const {
    const kpx_Obj* obj = m_atlas->getObj(row, col);
    if (!obj || isMove(obj) || obj->getIsRemoveing() || !kpx_isFlag(obj->getRecord().CanFall, 'Y')) return false;
    const kpx_Subjoin* overlay = m_atlas->getSubjoin(row, col);
    return !(overlay && kpx_isFlag(overlay->getRecord().OverCanFall, 'N'));
}

void kpx_flopLogic::fillVacanciesByNearby(int row, int col) {
    int target = -1;
    for (int r = row; r < m_rows && target < 0; ++r) {
        if ((col > 0 && isNearbySource(r - 1, col - 1)) || (col + 1 < m_cols && isNearbySource(r - 1, col + 1)))
            target = r;
    }
    if (target < 0) return;
    for (int r = target; r < m_rows; ++r) {
        const kpx_Obj* obj = m_atlas->getObj(r, col);
        if (obj && (obj->getIsMoveing() || isMove(obj))) return;
    }
    if (drawLeftFirst()) {
        moveDownL2(target, col);
        moveDownR2(target, col);
    } else {
        moveDownR2(target, col);
        moveDownL2(target, col);
    }
}
