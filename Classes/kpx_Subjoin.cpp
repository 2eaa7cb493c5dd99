#include "kpx_Subjoin.h"

#include "engine/core/Ref.h"
#include "kpx_Atlas.h"
#include "kpx_EffectSound.h"
#include "kpx_MyArmaturePool.h"
#include "kpx_SubjoinData.h"

namespace {
constexpr float kCellArtSize = 84;
}  // namespace

kpx_Subjoin* kpx_Subjoin::create(int row, int col, const std::string& key) {
    auto* subjoin = new kpx_Subjoin();
    subjoin->InitSubjoin(row, col, key);
    subjoin->autorelease();
    return subjoin;
}

kpx_Subjoin::kpx_Subjoin() { m_SubjoinScale = 1; }

bool kpx_Subjoin::InitSubjoin(int row, int col, const std::string& key) {
    setRow(row);
    setCol(col);
    if (key == "@") return true;
    m_record = kpx_SubjoinData::SharedGameSubjoinData()->GetSubjoinByKey(key);
    m_armature = engine::Armature::create(m_record.ArmatureName);
    m_armature->getAnimation()->play(m_record.AnimName + "_Static");
    addChild(m_armature, 2, 1);
    setContentSize(m_armature->getContentSize());
    return true;
}

void kpx_Subjoin::SetMapLayer(kpx_Atlas* atlas) {
    m_atlas = atlas;
    if (atlas) setScale(atlas->getCellSize() / kCellArtSize);
}

// The successor takes the cell at the first frame event of the remove movement (whatever its
// name), or at once when the overlay has no animation or the movement cannot play.
void kpx_Subjoin::RemoveSubjoin() {
    engine::RefPtr<kpx_Subjoin> keep(this);
    setIsRemoveing(true);
    kpx_EffectSound::play(m_record.RemoveSound);
    if (!m_armature) return onFirstFrameEvent();
    engine::WeakRef<kpx_Subjoin> self(this);
    m_armature->getAnimation()->playUntilFrameEvent(m_record.AnimName + "_Remove", "", [self] {
        if (self) self->onFirstFrameEvent();
    });
}

void kpx_Subjoin::onFirstFrameEvent() {
    if (m_frameHandled || !m_atlas) return;
    m_frameHandled = true;
    engine::RefPtr<kpx_Subjoin> self(this);
    const int row = getRow();
    const int col = getCol();
    if (m_record.NextKey != "N") {
        kpx_Subjoin* next = create(row, col, m_record.NextKey);
        next->SetMapLayer(m_atlas);
        next->setPosition(m_atlas->positionOfItem(row, col));
        m_atlas->addChild(next, kpx_Atlas::kSubjoinZOrder);
        m_atlas->setSubjoin(row, col, next);
    } else if (m_atlas->getSubjoin(row, col) == this) {
        m_atlas->setSubjoin(row, col, nullptr);
    }
    // The pool takes the overlay off the stage once its movement has stopped.
    if (m_armature) {
        kpx_MyArmaturePool::SharedArmaturePool()->pushSubjoin(m_armature);
    } else {
        removeFromParentAndCleanup(true);
    }
}
