#pragma once
// The welcome screen: the first screen of the game. It loads the board data tables, shows the
// title layout "Main_UI.ExportJson" with play, like, share and the sound and music check boxes,
// and starts the menu music. Play opens the level map; the back key is the Java side's.
//
// Ownership: the layer lives in the engine scene scene() builds (tag kWelcomeTag) and owns the
// widget layer `uiLayer` as a child. Delayed work (the reward-awakening call, the press feedback's
// release) is scheduled on this layer or runs as actions on its own widgets, so it ends with it.
// Press feedback: a press scales its widget down; its release makes the screen busy until the
// button's action runs (for the check boxes 0.2 s after it), and every touch event that arrives
// while busy is dropped. A check box that a dropped tap flipped gets its look back from the
// stored switch, so the box always shows what is stored.
// Render thread only.

#include "engine/core/Scene.h"
#include "engine/ui/Widget.h"

namespace engine {
class Ref;
namespace ui {
class TouchGroup;
}
}  // namespace engine

class kpx_Welcome : public engine::Layer {
public:
    static constexpr int kWelcomeTag = 963858;
    static constexpr int kPlayTag = 50001;
    static constexpr int kLikeTag = 50002;
    static constexpr int kShareTag = 50003;
    static constexpr int kSoundTag = 50004;
    static constexpr int kMusicTag = 50005;

    // The argument of the last scene() call: 1 from the launch, 0 from the level map. Nothing
    // depends on it.
    static int toLanch;

    // A new engine scene holding a new welcome layer.
    static engine::Scene* scene(int toLanch);
    static kpx_Welcome* create();
    bool init() override;

    void onEnter() override;
    void keyBackClicked() override;

    // Loads the tile, piece, overlay and action tables, in that order.
    void InitData();
    // The background and the layout; without the layout the screen shows the background alone.
    void InitBG();
    void callStartRewardAwaken(float dt);

    // ---- press feedback ----
    void mainBtCallback(engine::ui::Widget* sender, engine::ui::TouchEventType type);
    void scaleAction(engine::ui::TouchEventType type, engine::ui::Widget* widget);
    // Runs the released widget's action, by its tag.
    void normalCallback(engine::ui::Widget* widget);
    void laterUpdateAct(float dt);

    // ---- actions (the sender may be null) ----
    void onPlay(engine::Ref* sender);
    void onLike(engine::Ref* sender);
    void onShare(engine::Ref* sender);
    void onSound(engine::Ref* sender);
    void onMusic(engine::Ref* sender);

    engine::ui::TouchGroup* getUILayer() const { return uiLayer; }
    bool isBusy() const { return actisRuning; }

protected:
    kpx_Welcome() = default;

private:
    // Both check boxes show the stored switches (selected: switched off).
    void showSwitches();
    // The fruit row over the background, at the bottom in its own proportions.
    void addFruitRow();

    engine::ui::TouchGroup* uiLayer = nullptr;  // child
    bool actisRuning = false;
};
