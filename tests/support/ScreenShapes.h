#pragma once
// The three screen shapes every screen is checked on: the 720 x 1280 design, a 19.5:9 phone and
// a 4:3 tablet, each with the resolution policy the app picks for it. `use` tells the Director,
// before the screen under test is built.

#include <ostream>

#include "engine/core/Director.h"

namespace kpxtest {

struct ScreenShape {
    const char* name;
    engine::Size frame;
    engine::ResolutionPolicy policy;

    void use() const {
        engine::Director::instance().setFrameSize(frame);
        engine::Director::instance().setDesignResolutionSize(720, 1280, policy);
    }
};
inline void PrintTo(const ScreenShape& shape, std::ostream* os) { *os << shape.name; }

inline const ScreenShape kScreenShapes[] = {{"design", {720, 1280}, engine::ResolutionPolicy::ShowAll},
                                            {"tallPhone", {1080, 2340}, engine::ResolutionPolicy::FixedWidth},
                                            {"tablet", {1536, 2048}, engine::ResolutionPolicy::FixedHeight}};

}  // namespace kpxtest
