/*
 * Builds the playable scene of one level: it fills the shared data tables, notes the level in the
 * shared user data, then puts the board and an input layer into a new scene and starts the music.
 * BoardInput receives the touches and the back key; touches go on to the board, the back key to
 * the caller's callback. The two layers are joined only by a weak reference, so neither keeps the
 * other alive.
 */
#include "LevelScene.h"

#include <utility>

#include "engine/core/Ref.h"
#include "kpx_ActionData.h"
#include "kpx_Atlas.h"
#include "kpx_GridData.h"
#include "kpx_ObjData.h"
#include "kpx_SoundController.h"
#include "kpx_SubjoinData.h"
#include "kpx_UserData.h"

namespace kpx {
namespace {

// The board is a sibling in the same scene, held weakly: input after it has gone is dropped.
class BoardInput : public engine::Layer {
public:
    // The layer is autoreleased, so the caller must add it to a scene at once, as createLevelScene
    // does.
    static BoardInput* create(kpx_Atlas* board, std::function<void()> onBack) {
        auto* layer = new BoardInput();
        layer->init();
        layer->m_board = board;
        layer->m_onBack = std::move(onBack);
        layer->setTouchEnabled(true);
        layer->setKeypadEnabled(true);
        layer->autorelease();
        return layer;
    }
    // With the board gone this answers false, so the touch is not claimed.
    bool ccTouchBegan(engine::Touch* touch) override { return m_board && m_board->ccTouchBegan(touch); }
    void ccTouchMoved(engine::Touch* touch) override {
        if (m_board) m_board->ccTouchMoved(touch);
    }
    void ccTouchEnded(engine::Touch* touch) override {
        if (m_board) m_board->ccTouchEnded(touch);
    }
    // The board knows no cancel; a lifted finger is the nearest.
    void ccTouchCancelled(engine::Touch* touch) override { ccTouchEnded(touch); }
    // An empty std::function throws when called, hence the test.
    void keyBackClicked() override {
        if (m_onBack) m_onBack();
    }

private:
    engine::WeakRef<kpx_Atlas> m_board;
    std::function<void()> m_onBack;
};

}  // namespace

engine::Scene* createLevelScene(int level, std::function<void()> onBack) {
    kpx_GridData::SharedGridData()->initData();
    kpx_ObjData::SharedGameObjData()->initData();
    kpx_SubjoinData::SharedGameSubjoinData()->initData();
    kpx_ActionData::SharedActionData()->initData();
    kpx_SoundController* sound = kpx_SoundController::shareSoundController();
    sound->InitSoundData("kpx_Doc_JSON/voice.json");
    kpx_UserData::sharedUserData()->CurrentLevel = level;

    engine::Scene* scene = engine::Scene::create();
    kpx_Atlas* board = kpx_Atlas::create(level);
    scene->addChild(board);
    // The board gets its per-frame update from here.
    board->scheduleUpdate();
    scene->addChild(BoardInput::create(board, std::move(onBack)));
    sound->backgroundSound(102, true);
    return scene;
}

}  // namespace kpx
