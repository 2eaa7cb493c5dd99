#pragma once
// The board a level file sets out, as the bot reads boards (bot/BoardKeys.h): the pieces given by
// key where they stand, with their tiles and overlays from the tables. A random cell ("@") holds
// a movable piece that makes no line with anything, since its colour is not known before play.
// Needs the tables loaded and the level loaded into `level`.

#include "bot/BoardKeys.h"
#include "kpx_LevelData.h"

namespace kpxcheck {

struct StartingBoard {
    kpxbot::BoardKeys keys;
    std::vector<bool> holes;  // by cell index
    bool hasRandomCells = false;

    static StartingBoard of(const kpx_LevelData& level);
    bool isHole(kpxbot::Cell cell) const;
};

}  // namespace kpxcheck
