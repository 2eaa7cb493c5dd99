#pragma once
// A cell tile: says whether the cell exists (holes are tiles whose NullGrid is "Y"), whether
// pieces pass through it, and whether removals on it damage it layer by layer; it also carries
// the pictures of the board frame around holes and along the board's edge.
//
// Ownership: the board (its parent) owns the tile; the board's tile matrix points at it without
// owning. m_blank (a transparent picture that gives the tile its size) holds the frame pictures;
// the animation object (tag 1, only when the record has an animation file) and the cell
// background are the tile's own children. m_atlas is not owned.
// Replacement: a damaged tile (RemoveGrid) or a reset one (recoverToNormal) is replaced in its
// cell, once, when its movement reports the end of a pass: by the tile of its NextKey (or "X"),
// or by nothing when NextKey is "N" (the matrix then holds null for the cell).
// Cells outside the board count as barriers (isBarrier) and not normal (isNormal).
//
// Index: properties; creation; cell tests; frame pictures; damage and reset.

#include <memory>
#include <string>

#include "Grid.h"
#include "engine/armature/Armature.h"
#include "engine/core/Node.h"
#include "engine/nodes/Sprite.h"
#include "kpx_Property.h"

class kpx_Atlas;

// final: gravity and the match engine read a tile's properties for every cell every frame; with
// no class derived from it, those calls are direct.
class kpx_Grid final : public engine::Node {
    KPX_PROPERTY(int, Row)
    KPX_PROPERTY(int, Col)
    KPX_PROPERTY(int, Level)
    KPX_PROPERTY(bool, IsNull)  // no playable cell: false exactly when NullGrid is "N"
    KPX_PROPERTY(int, targetNum)
    KPX_PROPERTY(int, targetNowNum)
    KPX_PROPERTY(int, targetNowNum2)
    KPX_COUNTED_PROPERTY(IsRemoveing)
    KPX_PROPERTY(float, GridScale)

public:
    static kpx_Grid* create(int row, int col, const Grid& record);
    // The board's tiles share their table row rather than copy it.
    static kpx_Grid* create(int row, int col, std::shared_ptr<const Grid> record);
    kpx_Grid();
    bool InitGrid(int row, int col, std::shared_ptr<const Grid> record);

    void SetMapLayer(kpx_Atlas* atlas);
    const Grid& getRecord() const { return *m_record; }
    engine::Sprite* getBlank() const { return m_blank; }
    engine::Armature* getArmature() const { return m_armature; }
    engine::Sprite* getBackground() const { return m_bgSprite; }

    // Read the board's tile matrix.
    bool isBarrier(int row, int col) const;
    bool isNormal(int row, int col) const;

    // The board frame along the board's edge and the inner corners of holes.
    void createCorner(int row, int col);
    // The four quarters of a hole's border.
    void createPiece(int row, int col);

    void RemoveGrid();
    void recoverToNormal();

private:
    void addFramePicture(const std::string& picture, float wx, float ww, float hy, float hh, float rotation,
                         int zOrder);
    // Plays the movement "AnimName + suffix", then replaceBy(key).
    void replaceAfter(const std::string& suffix, const std::string& key);
    // Replaces this tile, once, by a tile of `key` ("N": none) and takes it off the stage.
    void replaceBy(const std::string& key);

    kpx_Atlas* m_atlas = nullptr;
    engine::Sprite* m_blank = nullptr;        // child
    engine::Armature* m_armature = nullptr;   // child, tag 1
    engine::Sprite* m_bgSprite = nullptr;     // child
    std::shared_ptr<const Grid> m_record;  // never null once created
    bool m_replaced = false;
};
