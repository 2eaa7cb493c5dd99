#pragma once
// Golden images: compares a rendered frame with a reference picture kept under
// $KPX_TEST_RESOURCES/render/<name>.png.
//
// A pixel matches when each of its four channels is within `channel` of the reference; the frame
// matches when its size is the reference's and at most `pixels` pixels do not match (edges of
// rotated pictures and of text move a little between library versions).
// On a mismatch <name>.actual.png and <name>.diff.png (mismatching pixels red over a faded copy of
// the frame) are written to golden-failures/ under the working directory (CTest's: the build's
// tests/ folder; a name with folders, "game/tall", gets those folders) and the failure message names them.
// With KPX_UPDATE_GOLDENS=1 in the environment the frame becomes the reference instead.
// `shrink` > 1 compares (and stores) the frame reduced by that factor, each pixel the average of a
// shrink x shrink block, so that a whole game screen makes a small reference.

#include <gtest/gtest.h>

#include <string>

#include "engine/render/software/CairoRenderer.h"

namespace kpxtest {

struct GoldenTolerance {
    int channel = 8;
    int pixels = 0;
    int shrink = 1;
};

::testing::AssertionResult matchesGolden(const engine::CairoRenderer& frame, const std::string& name,
                                         GoldenTolerance tolerance = {});

}  // namespace kpxtest
