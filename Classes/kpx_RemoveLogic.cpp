#include "kpx_RemoveLogic.h"

#include "engine/core/Log.h"
#include "kpx_Atlas.h"
#include "kpx_MoveMode.h"
#include "kpx_Obj.h"

kpx_RemoveLogic* kpx_RemoveLogic::create(RemoveType type, kpx_Atlas* atlas) {
    kpx_RemoveLogic* logic = nullptr;
    if (type == REMOVE_MOVE) logic = kpx_MoveMode::create(atlas);
    if (!logic) {
        engine::log("kpx_RemoveLogic: play mode %d is not available", static_cast<int>(type));
        return nullptr;
    }
    logic->m_removeType = type;
    logic->m_atlas = atlas;
    logic->m_cols = atlas ? atlas->getCols() : 0;
    logic->m_rows = atlas ? atlas->getRows() : 0;
    logic->m_scoreBase = 10;
    logic->m_scoreStep = 5;
    return logic;
}

bool kpx_RemoveLogic::isCanRemove(const kpx_Obj* obj) const { return obj && obj->getRecord().CanMatch == "Y"; }

void kpx_RemoveLogic::forgetTouchedObj(const kpx_Obj* obj) {
    if (m_firstObj == obj) m_firstObj = nullptr;
    if (m_secondObj == obj) m_secondObj = nullptr;
}

bool kpx_RemoveLogic::UseExplodeObj(kpx_Obj* obj) {
    (void)obj;
    return true;
}

void kpx_RemoveLogic::PlayZhadan(kpx_Obj* obj) { (void)obj; }

void kpx_RemoveLogic::removeHomochromy(kpx_Obj* target, kpx_Obj* clearer) {
    (void)target;
    (void)clearer;
}
