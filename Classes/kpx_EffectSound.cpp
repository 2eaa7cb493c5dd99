#include "kpx_EffectSound.h"

#include <utility>

#include "kpx_SoundController.h"

namespace {
// The sound controller plays the board's effects unless a test or tool installs another player.
kpx_EffectSound::Player& player() {
    static kpx_EffectSound::Player instance = [](const std::string& name) {
        kpx_SoundController::shareSoundController()->effectSound(name);
    };
    return instance;
}
}  // namespace

void kpx_EffectSound::play(const std::string& name) {
    if (player() && !name.empty()) player()(name);
}

kpx_EffectSound::Player kpx_EffectSound::setPlayer(Player next) {
    Player previous = std::move(player());
    player() = std::move(next);
    return previous;
}
