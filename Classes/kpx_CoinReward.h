#pragma once
// What the game shows when coins arrive (a finished purchase in the coin shop, a reward video's
// notice): coins raining from the top of the screen, a banner with the amount, and every coin
// balance on screen brought up to date.
//
// Ownership: the coin rain and the banner are children of the parent given; the coin rain removes
// itself when its movement completes. Render thread only.

#include <functional>

namespace engine {
class Node;
}

namespace kpx_CoinReward {

constexpr char kCoinArmatureFile[] = "kpx_effect/kpx_coin/kpx_coin.ExportJson";

// Adds `coins` to the stored "USER_GOLD" and saves it; returns the new balance.
int credit(int coins);

// The effect "goldDeduction" and the armature "kpx_coin" playing "kpx_coin_add" at the top centre
// of the visible area (z-order 1000 in `parent`); `landed` runs when the movement completes, after
// the armature has removed itself.
void rainCoins(engine::Node* parent, std::function<void()> landed = {});

// The reward banner with ":amount" (the glyph ':' reads as a multiplication sign) at the visible
// centre, z-order 100 in `parent`; it pops in from scale 0 to 1.3 in half a second.
void showBanner(engine::Node* parent, int amount);

// The level map's coin label, else the game's (the continue offer's balance), from the store.
void refreshCoinDisplays();

}  // namespace kpx_CoinReward
