#pragma once
// Where the board plays its effect sounds by name ("hecheng", "skillBomb", a record's
// RemoveSound, ...). The player is the sound controller unless a test or tool installs another;
// an empty player plays nothing. The player is a plain function held for the process; render
// thread only.

#include <functional>
#include <string>

class kpx_EffectSound {
public:
    using Player = std::function<void(const std::string& name)>;

    static void play(const std::string& name);
    // Returns the previous player; an empty player silences the board.
    static Player setPlayer(Player player);
};
