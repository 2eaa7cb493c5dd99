#include "kpx_MoveMode.h"

#include "kpx_Atlas.h"
#include "kpx_Obj.h"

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

void kpx_MoveMode::getColChain(kpx_Obj* obj, ObjList& list) { appendChain(obj, 0, 1, list); }

void kpx_MoveMode::getRowChain(kpx_Obj* obj, ObjList& list) { appendChain(obj, 1, 0, list); }

// `obj`, then the run before it (towards column 0 or row 0), then the run after it.
void kpx_MoveMode::appendChain(kpx_Obj* obj, int dRow, int dCol, ObjList& list) const {
    if (!obj) return;
    list.push_back(obj);
    if (obj->getIgnoreCheck() || !isCanRemove(obj)) return;
    appendRun(obj, -dRow, -dCol, list);
    appendRun(obj, dRow, dCol, list);
}

void kpx_MoveMode::appendRun(const kpx_Obj* obj, int dRow, int dCol, ObjList& list) const {
    if (!m_atlas) return;
    for (int r = obj->getRow() + dRow, c = obj->getCol() + dCol;; r += dRow, c += dCol) {
        kpx_Obj* next = m_atlas->getObj(r, c);
        if (!next || next->getIsRemoveing() || next->getRecord().MatchKey != obj->getRecord().MatchKey) return;
        list.push_back(next);
    }
}
