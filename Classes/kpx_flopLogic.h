#pragma once
// Gravity and refill: pieces fall into empty cells, slide past cells that hold them back, and new
// pieces drop in from above. A node owned by the board (its child); the board is not owned.
// The board calls CheckMove() once per frame; each call starts the moves possible at that moment.
// So far it keeps the board's size and the fall factor and moves nothing.

#include "engine/core/Node.h"

class kpx_Atlas;

class kpx_flopLogic : public engine::Node {
public:
    static kpx_flopLogic* create(kpx_Atlas* atlas);
    // Stores the board, its size and the fall factor 4 / "speed" (config table).
    virtual bool Init(kpx_Atlas* atlas);

    void CheckMove();
    float getFallFactor() const { return m_fallFactor; }

private:
    kpx_flopLogic() = default;

    kpx_Atlas* m_atlas = nullptr;
    int m_rows = 0;
    int m_cols = 0;
    float m_fallFactor = 0;
    bool m_sweepLeftToRight = true;
};
