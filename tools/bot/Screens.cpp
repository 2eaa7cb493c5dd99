#include "Screens.h"

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <typeinfo>

#include "engine/core/Director.h"
#include "engine/core/Scene.h"
#include "engine/nodes/MenuItem.h"
#include "engine/services/SettingsStore.h"
#include "engine/ui/Widget.h"
#include "kpx_Atlas.h"
#include "kpx_BuyGold.h"
#include "kpx_FreeCoins.h"
#include "kpx_Gift.h"
#include "kpx_Obj.h"
#include "kpx_LevelScene.h"
#include "kpx_Menu.h"
#include "kpx_MenuEx.h"
#include "kpx_ModalLayer.h"
#include "kpx_RewardLayer.h"
#include "kpx_Scene.h"
#include "kpx_Skill.h"
#include "kpx_UserData.h"
#include "kpx_Welcome.h"
#include "kpx_Win.h"
#include "kpx_loadingLayer.h"

namespace kpxbot {
namespace {

struct Named {
    Screen screen;
    const char* name;
};

constexpr Named kNames[] = {
    {Screen::None, "none"},     {Screen::Welcome, "welcome"},
    {Screen::Map, "map"},       {Screen::GiftBox, "gift"},
    {Screen::FreeCoins, "free-coins"}, {Screen::Shop, "shop"}, {Screen::Reward, "reward"},
    {Screen::Loading, "loading"}, {Screen::Game, "game"},
    {Screen::Pause, "pause"},   {Screen::BoosterShop, "booster"}, {Screen::Continue, "continue"},
    {Screen::RatingContinue, "rating-continue"}, {Screen::Rating, "rating"},
    {Screen::Lose, "lose"},     {Screen::Win, "win"},
};

// The screens over the game scene by their tags, topmost first as the level end opens them
// (kNotOverGame: another child).
constexpr Screen kOverGame[] = {Screen::Win,      Screen::Rating, Screen::Lose,
                                Screen::Continue, Screen::Pause,  Screen::BoosterShop};
constexpr int kNotOverGame = static_cast<int>(std::size(kOverGame));

// The lowest of those tags: most children of the game scene carry none of them, nor any as high.
constexpr int kLowestOverGameTag = std::min({kpx_Scene::kWinTag, kpx_Scene::kRateTag, kpx_Scene::kLoseTag,
                                             kpx_Scene::kRebornTag, kpx_Scene::kPauseTag, kpx_Scene::kItemDialogTag});

int overGameRank(int tag) {
    if (tag < kLowestOverGameTag) return kNotOverGame;
    switch (tag) {
        case kpx_Scene::kWinTag: return 0;
        case kpx_Scene::kRateTag: return 1;
        case kpx_Scene::kLoseTag: return 2;
        case kpx_Scene::kRebornTag: return 3;
        case kpx_Scene::kPauseTag: return 4;
        case kpx_Scene::kItemDialogTag: return 5;
        default: return kNotOverGame;
    }
}

// The topmost screen over the game scene; Game when none is. One pass over the scene's children
// finds what a search by each tag in turn would (the first child of the topmost tag present):
// the bot asks every frame.
ScreenView overGame(kpx_Scene& scene) {
    engine::Node* layer = nullptr;
    int topmost = kNotOverGame;
    for (engine::Node* child : scene.getChildren()) {
        const int rank = overGameRank(child->getTag());
        if (rank < topmost) {
            topmost = rank;
            layer = child;
        }
    }
    if (!layer) return {Screen::Game, &scene};
    const Screen screen = kOverGame[topmost];
    // The rating prompt shows its continue face after a loss (read only once the prompt is up).
    if (screen == Screen::Rating && engine::SettingsStore::instance().getBoolForKey(kpx_keys::IS_FUHUO, false))
        return {Screen::RatingContinue, layer};
    return {screen, layer};
}

// The running scene's first child of exactly this class (none of these classes is derived from);
// an exact type test costs far less than a failed cross-cast, and the bot asks every frame.
template <typename Layer>
bool isExactly(const engine::Node* node) {
    return typeid(*node) == typeid(Layer);
}

// What the bot looks for among the running scene's children, found in one pass (it asks every
// frame): the dialogs that open on the scene itself, and the first child of each tag a screen is
// found by (as a search by tag would find it).
struct OnScene {
    engine::Node* reward = nullptr;  // the dialogs, topmost first
    engine::Node* freeCoins = nullptr;
    engine::Node* shop = nullptr;
    engine::Node* game = nullptr;  // by tag
    engine::Node* gift = nullptr;
    engine::Node* map = nullptr;
    engine::Node* welcome = nullptr;
};

void keepFirst(engine::Node*& found, engine::Node* child) {
    if (!found) found = child;
}

OnScene childrenOf(const engine::Scene& scene) {
    OnScene on;
    for (engine::Node* child : scene.getChildren()) {
        switch (child->getTag()) {
            case kpx_Scene::kSceneTag: keepFirst(on.game, child); break;
            case kpx_LevelScene::kGiftTag: keepFirst(on.gift, child); break;
            case kpx_LevelScene::kMapTag: keepFirst(on.map, child); break;
            case kpx_Welcome::kWelcomeTag: keepFirst(on.welcome, child); break;
            default: break;
        }
        if (isExactly<kpx_Scene>(child)) continue;  // the game scene layer, beside the dialogs most frames
        if (!on.reward && isExactly<kpx_RewardLayer>(child)) on.reward = child;
        if (!on.freeCoins && isExactly<kpx_FreeCoins>(child)) on.freeCoins = child;
        if (!on.shop && isExactly<kpx_BuyGold>(child)) on.shop = child;
    }
    return on;
}

engine::Node* loadingOn(const engine::Scene& scene) {
    for (engine::Node* child : scene.getChildren())
        if (isExactly<kpx_loadingLayer>(child)) return child;
    return nullptr;
}

// The node as the game scene layer, or null: the exact type test first, as it holds most frames.
kpx_Scene* gameSceneOf(engine::Node* node) {
    if (node && isExactly<kpx_Scene>(node)) return static_cast<kpx_Scene*>(node);
    return dynamic_cast<kpx_Scene*>(node);
}

const kpx_Gift* giftOf(const ScreenView& view) { return dynamic_cast<const kpx_Gift*>(view.layer); }

// A screen's layer as the class the bot reads its layout by; at most one is set, since welcome,
// map and modal layers are unrelated classes. The cast the screen points to goes first: the bot
// asks every frame a screen is up, and a failed cast costs far more than one that holds.
struct LayoutLayer {
    const kpx_Welcome* welcome = nullptr;
    const kpx_LevelScene* map = nullptr;
    const kpx_ModalLayer* modal = nullptr;
};

LayoutLayer layoutLayerOf(const ScreenView& view) {
    LayoutLayer layer;
    const auto welcome = [&] { return (layer.welcome = dynamic_cast<const kpx_Welcome*>(view.layer)) != nullptr; };
    const auto map = [&] { return (layer.map = dynamic_cast<const kpx_LevelScene*>(view.layer)) != nullptr; };
    const auto modal = [&] { return (layer.modal = dynamic_cast<const kpx_ModalLayer*>(view.layer)) != nullptr; };
    switch (view.screen) {
        case Screen::Welcome: welcome() || map() || modal(); break;
        case Screen::Map: map() || welcome() || modal(); break;
        case Screen::Loading:
        case Screen::Reward: break;  // found as exactly their own classes, neither of these
        default: modal() || welcome() || map(); break;
    }
    return layer;
}

}  // namespace

const char* screenName(Screen screen) {
    for (const Named& named : kNames)
        if (named.screen == screen) return named.name;
    return "none";
}

bool screenNamed(const std::string& name, Screen& screen) {
    const auto found = std::find_if(std::begin(kNames), std::end(kNames), [&](const Named& n) { return name == n.name; });
    if (found == std::end(kNames)) return false;
    screen = found->screen;
    return true;
}

Outcome outcomeOf(Screen screen) {
    switch (screen) {
        case Screen::Win:
        case Screen::Rating: return Outcome::Win;
        case Screen::Lose:
        case Screen::Continue:
        case Screen::RatingContinue: return Outcome::Lose;
        default: break;
    }
    return Outcome::None;
}

ScreenView currentScreen() {
    engine::Scene* running = engine::Director::instance().getRunningScene();
    if (!running) return {};
    const OnScene on = childrenOf(*running);
    if (on.reward) return {Screen::Reward, on.reward};
    if (on.freeCoins) return {Screen::FreeCoins, on.freeCoins};
    if (on.shop) return {Screen::Shop, on.shop};
    if (kpx_Scene* game = gameSceneOf(on.game)) return overGame(*game);
    if (on.gift) return {Screen::GiftBox, on.gift};
    if (on.map) return {Screen::Map, on.map};
    if (on.welcome) return {Screen::Welcome, on.welcome};
    if (engine::Node* loading = loadingOn(*running)) return {Screen::Loading, loading};
    return {};
}

engine::ui::Widget* layoutButton(const ScreenView& view, const char* name) {
    const LayoutLayer layer = layoutLayerOf(view);
    const engine::Node* root = nullptr;
    if (layer.welcome) root = layer.welcome->getUILayer();
    if (layer.map) root = layer.map->getUILayer();
    if (layer.modal) root = layer.modal->getLayout();
    engine::ui::Widget* button = root ? engine::ui::findWidgetByName(root, name) : nullptr;
    return button && button->acceptsTouches() ? button : nullptr;
}

bool isBusy(const ScreenView& view) {
    const LayoutLayer layer = layoutLayerOf(view);
    if (layer.welcome) return layer.welcome->isBusy();
    if (layer.map) return layer.map->isBusy();
    if (!layer.modal) return false;
    if (const auto* win = dynamic_cast<const kpx_Win*>(layer.modal)) return win->isBusy() || win->isShowingStars();
    return layer.modal->isBusy();
}

bool boosterButton(const ScreenView& game, int kind, engine::Rect& shown, int& count) {
    const auto* scene = dynamic_cast<const kpx_Scene*>(game.layer);
    const kpx_Atlas* board = scene ? scene->getBoard() : nullptr;
    if (!board || kind < 1 || kind > static_cast<int>(board->getSkills().size())) return false;
    const kpx_Skill* button = board->getSkills()[kind - 1];
    shown = screenRect(*button->getIcon()->getParent());  // its frame
    count = button->getAddSprite()->isVisible() ? 0 : std::atoi(button->getCountLabel()->getString().c_str());
    return true;
}

const engine::ScrollView* levelScroll(const ScreenView& map) {
    const auto* layer = dynamic_cast<const kpx_LevelScene*>(map.layer);
    return layer ? layer->getScrollView() : nullptr;
}

const engine::Node* levelFace(const ScreenView& map, int level) {
    const auto* layer = dynamic_cast<const kpx_LevelScene*>(map.layer);
    const kpx_Menu* button = layer ? layer->getLevelButton(level) : nullptr;
    const kpx_MenuEx* menu = button ? button->getMenu() : nullptr;
    if (!menu) return nullptr;
    for (const engine::Node* child : menu->getChildren())
        if (dynamic_cast<const engine::MenuItem*>(child)) return child;
    return nullptr;
}

bool hasLevelButton(const ScreenView& map, int level) {
    const auto* layer = dynamic_cast<const kpx_LevelScene*>(map.layer);
    return layer && layer->getLevelButton(level);
}

const engine::Node* closedGiftBox(const ScreenView& gift) {
    const kpx_Gift* box = giftOf(gift);
    return box ? box->getGiftBox() : nullptr;
}

const engine::Node* shownGift(const ScreenView& gift) {
    const kpx_Gift* box = giftOf(gift);
    return box ? static_cast<const engine::Node*>(box->getShownGift()) : nullptr;
}

engine::Rect screenRect(const engine::Node& node) {
    const engine::Size size = node.getContentSize();
    const engine::AffineTransform toWorld = node.nodeToWorldTransform();
    const engine::Vec2 corners[] = {toWorld.apply({0, 0}), toWorld.apply({size.width, 0}),
                                    toWorld.apply({0, size.height}), toWorld.apply({size.width, size.height})};
    const auto [minX, maxX] = std::minmax({corners[0].x, corners[1].x, corners[2].x, corners[3].x});
    const auto [minY, maxY] = std::minmax({corners[0].y, corners[1].y, corners[2].y, corners[3].y});
    return {minX, minY, maxX - minX, maxY - minY};
}

bool liesWithin(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
           inner.maxY() <= outer.maxY();
}

}  // namespace kpxbot
