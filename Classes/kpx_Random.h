#pragma once
// The game's random draws: lrand48 scaled by 2^-31, so every draw follows the seed the host gave
// (srand48). Stateless; render thread only, like everything that draws.

#include <vector>

class kpx_Random {
public:
    // Uniform in [0, 1), computed in double precision.
    static double unit();
    // The same draw computed in single precision, as the spawn draw of new pieces takes it; it
    // can round up to exactly 1.0f.
    static float unitFloat();
    // (int)(unit() x n), in [0, n) for n > 0; 0 when n < 1.
    static int index(int n);
    // min(k, n) distinct indices in [0, n), in drawing order: each is index(n), drawn again while
    // it equals one drawn before it. The redraws are bounded: after many misses the next free
    // index upward (wrapping) is taken, so the draw always ends.
    static std::vector<int> drawDistinct(int n, int k);
};
