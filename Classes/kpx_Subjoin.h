#pragma once
// A cell overlay, drawn over its cell's piece: it may lock the piece, hold it in place and
// absorb hits (the rules are in its record and applied by the match engine).
//
// Ownership: the board (its parent) owns the overlay; the board's overlay matrix points at it
// without owning. The animation object (tag 1, z 2) is its child until a removal hands it to the
// animation pool, which takes the overlay off the board once the movement has stopped.
// m_atlas is not owned.
// Removal: the first frame event of the remove movement, whatever its name, places the
// successor (NextKey) or clears the cell's entry, exactly once.

#include <string>

#include "Subjoin.h"
#include "engine/armature/Armature.h"
#include "engine/core/Node.h"
#include "kpx_Property.h"

class kpx_Atlas;

// final: gravity and the match engine read an overlay's properties for every cell every frame;
// with no class derived from it, those calls are direct.
class kpx_Subjoin final : public engine::Node {
    KPX_PROPERTY(int, Row)
    KPX_PROPERTY(int, Col)
    KPX_PROPERTY(int, Level)
    KPX_PROPERTY(bool, IsNull)
    KPX_COUNTED_PROPERTY(IsRemoveing)
    KPX_PROPERTY(float, SubjoinScale)

public:
    // Key "@": an empty overlay without record or animation.
    static kpx_Subjoin* create(int row, int col, const std::string& key);
    kpx_Subjoin();
    bool InitSubjoin(int row, int col, const std::string& key);

    void SetMapLayer(kpx_Atlas* atlas);
    const Subjoin& getRecord() const { return m_record; }
    engine::Armature* getArmature() const { return m_armature; }

    void RemoveSubjoin();

private:
    void onFirstFrameEvent();

    kpx_Atlas* m_atlas = nullptr;
    engine::Armature* m_armature = nullptr;  // child, tag 1, z 2
    Subjoin m_record;
    bool m_frameHandled = false;
};
