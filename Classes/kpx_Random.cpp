/*
 * Draws numbers from the shared lrand48 sequence; index builds on unit and drawDistinct on index,
 * so each redraw also moves the sequence on.
 */
#include "kpx_Random.h"

#include <algorithm>
#include <cstdlib>

namespace {
constexpr double kScale = 1.0 / 2147483648.0;  // 2^-31
constexpr int kMaxRedraws = 1000;

bool contains(const std::vector<int>& drawn, int value) {
    return std::find(drawn.begin(), drawn.end(), value) != drawn.end();
}
}  // namespace

double kpx_Random::unit() { return static_cast<double>(lrand48()) * kScale; }

float kpx_Random::unitFloat() { return static_cast<float>(lrand48()) * static_cast<float>(kScale); }

int kpx_Random::index(int n) {
    if (n < 1) return 0;
    return std::min(static_cast<int>(unit() * n), n - 1);
}

std::vector<int> kpx_Random::drawDistinct(int n, int k) {
    std::vector<int> drawn;
    const int count = std::max(0, std::min(k, n));
    while (static_cast<int>(drawn.size()) < count) {
        int pick = index(n);
        // With n = 5 and 3 and 4 drawn, a pick still stuck on 3 steps to 4, then wraps to 0. A
        // free index exists because count never exceeds n.
        for (int tries = 0; contains(drawn, pick) && tries < kMaxRedraws; ++tries) pick = index(n);
        while (contains(drawn, pick)) pick = (pick + 1) % n;
        drawn.push_back(pick);
    }
    return drawn;
}
