#include "kpx_flopLogic.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "kpx_Atlas.h"
#include "kpx_ConfigData.h"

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
    const int speed = std::atoi(kpx_ConfigData::SharedConfigData()->getValueByKey("speed").c_str());
    if (speed > 0) {
        m_fallFactor = 4.0f / static_cast<float>(speed);
    } else {
        // A missing or zero speed would make every fall take no time or forever.
        engine::logOnce("kpx_flopLogic.speed", "kpx_flopLogic: the config has no positive \"speed\"; using 1");
        m_fallFactor = 4.0f;
    }
    return true;
}

void kpx_flopLogic::CheckMove() {}
