#pragma once
// What the bot sees of the running game: which screen is up, and where on the screen its
// controls lie. Screens are recognised by the tags and classes they are found by in the running
// scene; nothing here changes the game.
//
// Lifetime: the pointers of a ScreenView are valid until the next frame runs (a scene switch
// frees them): read the screen again after every frame. Points are design points, origin bottom
// left.

#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class ScrollView;
namespace ui {
class Widget;
}
}  // namespace engine

namespace kpxbot {

enum class Screen {
    None,            // no screen the bot knows (between scenes)
    Welcome,
    Map,
    GiftBox,         // over the map
    FreeCoins,       // the free-coins dialog, over the map or a game screen
    Shop,            // the coin shop, over the map
    Reward,          // the coin reward notice, over any screen
    Loading,
    Game,            // the game scene with no screen over it
    Pause,           // the screens over the game scene, from here on
    BoosterShop,     // the booster purchase dialog
    Continue,        // the continue offer
    RatingContinue,  // the rating prompt in its continue face
    Rating,          // the rating prompt in its win face
    Lose,
    Win,
};

// "none", "welcome", "map", "gift", "free-coins", "shop", "reward", "loading", "game", "pause",
// "booster", "continue", "rating-continue", "rating", "lose", "win".
const char* screenName(Screen screen);
// The screen of that name; false for a name screenName never gives.
bool screenNamed(const std::string& name, Screen& screen);

// How a level attempt stands when the screen is up: won (win screen, rating prompt's win face),
// lost (lose screen, continue offer, rating prompt's continue face) or neither.
enum class Outcome { None, Win, Lose };
Outcome outcomeOf(Screen screen);

struct ScreenView {
    Screen screen = Screen::None;
    // The screen's own layer: the welcome or map layer, the gift box, the loading layer, the game
    // scene layer, or the screen over it; null for Screen::None.
    engine::Node* layer = nullptr;
};

ScreenView currentScreen();

// The button of that name in the layout of the welcome screen, the level map or a modal screen
// (gift box, free coins, shop, pause, booster, continue, rating, lose, win); null when there is
// none or it takes no touches now.
engine::ui::Widget* layoutButton(const ScreenView& view, const char* name);
// A press on the screen is being handled (its buttons ignore touches meanwhile), or the screen is
// still opening (the win screen's stars popping): the bot waits, and pictures it once settled.
bool isBusy(const ScreenView& view);

// In the game: the booster bar's button of `kind` (1 to 4) where it shows, and the count it shows
// (0 when it shows the plus sign); false without a game scene.
bool boosterButton(const ScreenView& game, int kind, engine::Rect& shown, int& count);

// On the level map: the scroll view of the level buttons, and the tappable face (menu item) of
// `level`'s button; null when the level has no button or its button is locked.
const engine::ScrollView* levelScroll(const ScreenView& map);
const engine::Node* levelFace(const ScreenView& map, int level);
// `level` has a button on the map, open or locked.
bool hasLevelButton(const ScreenView& map, int level);

// On the gift box: the closed box (null once opened), and the gift shown (null before).
const engine::Node* closedGiftBox(const ScreenView& gift);
const engine::Node* shownGift(const ScreenView& gift);

// A node's content rectangle on the screen: the bounds of its corners through every transform
// above it.
engine::Rect screenRect(const engine::Node& node);
inline engine::Vec2 centreOf(const engine::Rect& rect) { return {rect.midX(), rect.midY()}; }
// `inner` lies wholly inside `outer`, edges included.
bool liesWithin(const engine::Rect& inner, const engine::Rect& outer);

}  // namespace kpxbot
