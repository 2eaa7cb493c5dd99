#include "kpx_EffectSound.h"

#include <utility>

namespace {
kpx_EffectSound::Player& player() {
    static kpx_EffectSound::Player instance;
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
