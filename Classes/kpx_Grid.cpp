/*
 * Builds one board tile from a shared Grid record, draws the frame around holes and board edges,
 * and swaps the tile for its successor when it is removed or recovered. The transparent m_blank
 * gives the tile its size and carries the frame pictures, placed as fractions of that size.
 * createCorner and createPiece judge neighbours through m_atlas, so SetMapLayer has to come before
 * them. RemoveGrid and recoverToNormal both go through replaceAfter, which waits for a movement,
 * to replaceBy, which puts the new tile in the board and takes this one off.
 */
#include "kpx_Grid.h"

#include "engine/core/Ref.h"
#include "kpx_Atlas.h"
#include "kpx_EffectSound.h"
#include "kpx_GridData.h"

namespace {

constexpr float kCellArtSize = 84;
// Lifts a hole's inner corners above the quarters createPiece adds at z-order 0, whichever of the
// two methods runs first.
constexpr int kInnerCornerZOrder = 100;
// Picture names, built once rather than for each tile.
const std::string kQuarter = "UI/kpxPiece/Piece_C.png";  // hole quarter
const std::string kOuter = "UI/kpxPiece/Piece_C_1.png";  // outer corner
const std::string kEdge = "UI/kpxPiece/Piece_1.png";     // straight edge
const std::string kInner = "UI/kpxPiece/Piece_2.png";    // inner corner
const std::string kBackground = "UI/kpxPiece/game_map.png";
const std::string kOtherBackground = "UI/kpxPiece/game_map2.png";
const std::string kBlank = "UI/kpxPiece/kongbai.png";

// One shared empty record lets a tile have a valid m_record from construction on, without an
// allocation for each.
const std::shared_ptr<const Grid>& emptyRecord() {
    static const auto empty = std::make_shared<const Grid>();
    return empty;
}

}  // namespace

// Copies the record, so the caller's may go away; the overload below shares the one it is given,
// which must not be null.
kpx_Grid* kpx_Grid::create(int row, int col, const Grid& record) {
    return create(row, col, std::make_shared<const Grid>(record));
}

kpx_Grid* kpx_Grid::create(int row, int col, std::shared_ptr<const Grid> record) {
    auto* grid = new kpx_Grid();
    grid->InitGrid(row, col, std::move(record));
    grid->autorelease();
    return grid;
}

// A tile counts as a hole until InitGrid finds "N" in its record's NullGrid field.
kpx_Grid::kpx_Grid() : m_record(emptyRecord()) {
    m_Level = 1;
    m_IsNull = true;
    m_GridScale = 1;
}

bool kpx_Grid::InitGrid(int row, int col, std::shared_ptr<const Grid> shared) {
    setRow(row);
    setCol(col);
    m_record = std::move(shared);
    const Grid& record = *m_record;
    if (record.NullGrid == "N") {
        setIsNull(false);
        // Board cells alternate their background; goal icons (negative rows) have none.
        if (row >= 0) {
            // An odd sum of row and column takes game_map.png, an even one game_map2.png: (0, 1)
            // gets the first and (0, 0) the second.
            m_bgSprite = engine::Sprite::create((row + col) % 2 != 0 ? kBackground : kOtherBackground);
            addChild(m_bgSprite);
        }
        if (record.AnimFile != "N") {
            m_armature = engine::Armature::create(record.ArmatureName);
            m_armature->setTag(1);
            addChild(m_armature);
            m_armature->getAnimation()->play(record.AnimName + "_Static");
        }
    }
    // Made for holes too, because the content size and the frame pictures both depend on it.
    m_blank = engine::Sprite::create(kBlank);
    m_blank->setOpacity(0);
    addChild(m_blank);
    setContentSize(m_blank->getContentSize());
    return true;
}

void kpx_Grid::SetMapLayer(kpx_Atlas* atlas) {
    m_atlas = atlas;
    // The art is drawn for cells of 84, so a board cell of 63 gives a scale of 0.75. A null board
    // leaves the scale as it was.
    if (atlas) setScale(atlas->getCellSize() / kCellArtSize);
}

// A slot without a tile counts as a hole, and without a board each position does. isNormal is the
// exact opposite, so a position is one or the other.
bool kpx_Grid::isBarrier(int row, int col) const {
    const kpx_Grid* grid = m_atlas ? m_atlas->getGrid(row, col) : nullptr;
    return !grid || grid->getRecord().NullGrid == "Y";
}

bool kpx_Grid::isNormal(int row, int col) const {
    const kpx_Grid* grid = m_atlas ? m_atlas->getGrid(row, col) : nullptr;
    return grid && grid->getRecord().NullGrid != "Y";
}

// ---- frame pictures --------------------------------------------------------------------------

// Centred at (xOfW x W + xOfw x w, yOfH x H + yOfh x h): W x H is m_blank's size, w x h the
// picture's own.
void kpx_Grid::addFramePicture(const std::string& picture, float xOfW, float xOfw, float yOfH, float yOfh,
                               float rotation, int zOrder) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    const engine::Size cell = m_blank->getContentSize();
    const engine::Size own = sprite->getContentSize();
    // The picture's share uses its unrotated size. For example (0, -0.5, 0.75, 0) with a cell of
    // 84 and a picture of 42 gives x = -21 and y = 63: just outside the left edge, level with the
    // upper half.
    sprite->setPosition(xOfW * cell.width + xOfw * own.width, yOfH * cell.height + yOfh * own.height);
    sprite->setRotation(rotation);
    m_blank->addChild(sprite, zOrder);
}

// Draws two things: inner corners inside a hole, and the strip just outside the board beside cells
// on its edge. Row 0 is the top, so row - 1 is the cell above. The edge tests are separate, not
// else branches, so a board one row or column wide gets its frame on both sides.
void kpx_Grid::createCorner(int row, int col) {
    const int rows = m_atlas ? m_atlas->getRows() : 0;
    const int cols = m_atlas ? m_atlas->getCols() : 0;
    const auto N = [this](int r, int c) { return isNormal(r, c); };
    const auto B = [this](int r, int c) { return isBarrier(r, c); };
    const bool normal = N(row, col);
    const int lastRow = rows - 1;
    const int lastCol = cols - 1;

    // A quarter gets an inner corner when only the diagonal cell there is normal and the two cells
    // between are holes. A hole at (2, 2) with (1, 1) normal and holes at (1, 2) and (2, 1) gets
    // one in its upper left quarter. Were (1, 2) normal, none would be drawn here.
    if (B(row, col)) {
        if (row >= 1 && col >= 1 && N(row - 1, col - 1) && B(row - 1, col) && B(row, col - 1))
            addFramePicture(kInner, 0.25f, 0, 0.75f, 0, 0, kInnerCornerZOrder);
        if (row >= 1 && col + 1 < cols && N(row - 1, col + 1) && B(row - 1, col) && B(row, col + 1))
            addFramePicture(kInner, 0.75f, 0, 0.75f, 0, 90, kInnerCornerZOrder);
        if (row + 1 < rows && col >= 1 && N(row + 1, col - 1) && B(row + 1, col) && B(row, col - 1))
            addFramePicture(kInner, 0.25f, 0, 0.25f, 0, -90, kInnerCornerZOrder);
        if (row + 1 < rows && col + 1 < cols && N(row + 1, col + 1) && B(row + 1, col) && B(row, col + 1))
            addFramePicture(kInner, 0.75f, 0, 0.25f, 0, 180, kInnerCornerZOrder);
    }
    // A normal cell gets two pictures in the strip, one for each half of its side. A hole gets one
    // only at the end next to a normal cell, where that neighbour's strip stops. The three edges
    // below follow the same pattern.
    if (col == 0) {
        if (normal) {
            addFramePicture(kOuter, 0, -0.5f, 0.75f, 0, 90, 0);
            addFramePicture(kOuter, 0, -0.5f, 0.25f, 0, 90, 0);
        } else {
            if (row > 0 && N(row - 1, 0)) addFramePicture(kInner, 0, -0.5f, 1, -0.5f, 90, 0);
            if (row + 1 < rows && N(row + 1, 0)) addFramePicture(kInner, 0, -0.5f, 0, 0.5f, 180, 0);
        }
    }
    if (col == lastCol) {
        if (normal) {
            addFramePicture(kOuter, 1, 0.5f, 0.75f, 0, -90, 0);
            addFramePicture(kOuter, 1, 0.5f, 0.25f, 0, -90, 0);
        } else {
            if (row > 0 && N(row - 1, col)) addFramePicture(kInner, 1, 0.5f, 1, -0.5f, 0, 0);
            if (row + 1 < rows && N(row + 1, col)) addFramePicture(kInner, 1, 0.5f, 0, 0.5f, -90, 0);
        }
    }
    if (row == 0) {
        if (normal) {
            addFramePicture(kOuter, 0.25f, 0, 1, 0.5f, 180, 0);
            addFramePicture(kOuter, 0.75f, 0, 1, 0.5f, 180, 0);
        } else {
            if (col > 0 && N(0, col - 1)) addFramePicture(kInner, 0, 0.5f, 1, 0.5f, -90, 0);
            if (col + 1 < cols && N(0, col + 1)) addFramePicture(kInner, 1, -0.5f, 1, 0.5f, -180, 0);
        }
    }
    if (row == lastRow) {
        if (normal) {
            addFramePicture(kOuter, 0.25f, 0, 0, -0.5f, 0, 0);
            addFramePicture(kOuter, 0.75f, 0, 0, -0.5f, 0, 0);
        } else {
            if (col > 0 && N(row, col - 1)) addFramePicture(kInner, 0, 0.5f, 0, -0.5f, 0, 0);
            if (col + 1 < cols && N(row, col + 1)) addFramePicture(kInner, 1, -0.5f, 0, -0.5f, 90, 0);
        }
    }
    // The strips leave the spot diagonally outside each board corner empty, and it is filled only
    // if the corner cell is normal.
    if (!normal) return;
    if (row == 0 && col == 0) addFramePicture(kInner, 0, -0.5f, 1, 0.5f, 180, 0);
    if (row == 0 && col == lastCol) addFramePicture(kInner, 1, 0.5f, 1, 0.5f, -90, 0);
    if (row == lastRow && col == 0) addFramePicture(kInner, 0, -0.5f, 0, -0.5f, 90, 0);
    if (row == lastRow && col == lastCol) addFramePicture(kInner, 1, 0.5f, 0, -0.5f, 0, 0);
}

// Fills a hole with four quarters, each chosen by its vertical and its sideways neighbour:
// kQuarter if both are closed, kOuter if one is open, kEdge if both are. With open cells above and
// to the left and holes elsewhere, the top left is kEdge, the top right and bottom left are kOuter
// and the bottom right stays kQuarter.
void kpx_Grid::createPiece(int row, int col) {
    struct Quarter {
        const std::string* picture;
        float rotation;
    };
    const int rows = m_atlas ? m_atlas->getRows() : 0;
    const int cols = m_atlas ? m_atlas->getCols() : 0;
    const bool lastCol = col == cols - 1;
    const auto open = [this](int r, int c) { return !isBarrier(r, c); };
    // The board's edge counts as closed here; the frame along it comes from createCorner.
    const bool leftClosed = col == 0 || isBarrier(row, col - 1);
    const bool rightClosed = lastCol || isBarrier(row, col + 1);
    const bool leftOpen = col > 0 && open(row, col - 1);
    const bool rightOpen = col + 1 < cols && open(row, col + 1);
    Quarter topLeft{&kQuarter, 0}, topRight{&kQuarter, 0}, bottomLeft{&kQuarter, 0}, bottomRight{&kQuarter, 0};

    if (row > 0 && open(row - 1, col)) {
        topLeft = leftClosed ? Quarter{&kOuter, 0} : Quarter{&kEdge, 0};
        topRight = rightClosed ? Quarter{&kOuter, 0} : Quarter{&kEdge, 90};
    } else {
        if (leftOpen) topLeft = {&kOuter, -90};
        if (rightOpen) topRight = {&kOuter, 90};
    }
    if (row + 1 < rows && open(row + 1, col)) {
        bottomLeft = leftClosed ? Quarter{&kOuter, 180} : Quarter{&kEdge, -90};
        bottomRight = {rightClosed ? &kOuter : &kEdge, 180};
    } else {
        if (leftOpen) bottomLeft = {&kOuter, -90};
        if (rightOpen) bottomRight = {&kOuter, 90};
    }
    addFramePicture(*topLeft.picture, 0.25f, 0, 0.75f, 0, topLeft.rotation, 0);
    addFramePicture(*topRight.picture, 0.75f, 0, 0.75f, 0, topRight.rotation, 0);
    addFramePicture(*bottomLeft.picture, 0.25f, 0, 0.25f, 0, bottomLeft.rotation, 0);
    addFramePicture(*bottomRight.picture, 0.75f, 0, 0.25f, 0, bottomRight.rotation, 0);
}

// ---- damage and reset ------------------------------------------------------------------------

void kpx_Grid::RemoveGrid() {
    engine::RefPtr<kpx_Grid> self(this);  // a tile whose movement cannot play is replaced at once
    // Set first, so that a recoverToNormal arriving during the removal does nothing.
    setIsRemoveing(true);
    // The board is told before replaceAfter, which may swap the tile out at once.
    if (m_atlas) m_atlas->RemoveGrid(this);
    kpx_EffectSound::play(m_record->RemoveSound);
    replaceAfter("_Remove", m_record->NextKey);
}

// Swaps the tile for the one with key "X" after a pass of its resting movement. Unlike RemoveGrid
// it does not report to the board and plays no sound.
void kpx_Grid::recoverToNormal() {
    if (getIsRemoveing()) return;
    engine::RefPtr<kpx_Grid> self(this);
    setIsRemoveing(true);
    replaceAfter("_Static", "X");
}

// Replaced at the end of the movement's first pass (a movement that plays once completes, a
// looping one wraps); at once when the tile has no animation or the movement cannot play.
void kpx_Grid::replaceAfter(const std::string& suffix, const std::string& key) {
    if (!m_armature) return replaceBy(key);
    // Weak, so a movement still waiting does not keep the tile alive, and its end is ignored once
    // the tile has gone.
    engine::WeakRef<kpx_Grid> self(this);
    m_armature->getAnimation()->playUntil(m_record->AnimName + suffix, [self, key] {
        if (self) self->replaceBy(key);
    });
}

void kpx_Grid::replaceBy(const std::string& key) {
    // Two movements may both end up here, but only the first call replaces the tile. Without a
    // board nothing happens and the tile stays.
    if (m_replaced || !m_atlas) return;
    m_replaced = true;
    // Leaving the board and the parent may release the last references while the lines below still
    // use this tile.
    engine::RefPtr<kpx_Grid> self(this);
    const int row = getRow();
    const int col = getCol();
    if (key != "N") {
        kpx_Grid* next = create(row, col, kpx_GridData::SharedGridData()->ShareGridByKey(key));
        // The new tile needs its board before its frame is drawn; without one its neighbours would
        // all read as holes.
        next->SetMapLayer(m_atlas);
        next->setPosition(m_atlas->positionOfItem(row, col));
        next->createCorner(row, col);
        if (next->getRecord().NullGrid == "Y") next->createPiece(row, col);
        m_atlas->addChild(next, kpx_Atlas::kGridZOrder);
        m_atlas->setGrid(row, col, next);
    } else if (m_atlas->getGrid(row, col) == this) {
        m_atlas->setGrid(row, col, nullptr);
    }
    if (m_armature) m_armature->removeFromParentAndCleanup(true);
    removeFromParentAndCleanup(true);
}
