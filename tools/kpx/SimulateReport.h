#pragma once
// What `kpx simulate` reports per level, worked out from the runs' results, and the designed
// difficulty curve it is held against ("kpx_Doc_CSV/kpxCurve.csv", Resources/FORMATS.md).
// Every figure is rounded as written, so the same runs give the same files byte for byte.

#include <iosfwd>
#include <string>
#include <vector>

#include "bot/LevelRun.h"

namespace kpx {

struct Band {
    int firstLevel = 0;
    int lastLevel = 0;
    int minWinPercent = 0;
    int maxWinPercent = 100;
};

// The curve's rows; false, with the reason, when the file is missing or a row is malformed.
bool readCurve(std::vector<Band>& bands, std::string& error);
// The band of `level`: the first row whose levels hold it; null when none does.
const Band* bandOf(const std::vector<Band>& bands, int level);

struct LevelFigures {
    int level = 0;
    int runs = 0;
    int wins = 0;
    int stars[4] = {0, 0, 0, 0};  // wins with 0, 1, 2, 3 stars
    int bestLeft = 0;             // moves or seconds left at the goal in the best 5 % of wins
    double meanMoves = 0;
    double meanReshuffles = 0;
    int boosters = 0;
    int stuck = 0;
    const Band* band = nullptr;

    double winPercent() const { return runs ? 100.0 * wins / runs : 0; }
    bool inBand() const;
};

// `results` in run order for one level.
LevelFigures figuresOf(int level, const std::vector<kpxbot::LevelRunResult>& results, const std::vector<Band>& bands);

void writeTable(std::ostream& out, const std::vector<LevelFigures>& levels);
void writeCsv(std::ostream& out, const std::vector<LevelFigures>& levels);
void writeJson(std::ostream& out, const std::vector<LevelFigures>& levels, const std::string& bot, long seed, long runs);
// The chart: win rate per level over its band, and the best 5 % moves or seconds left.
void writeChart(std::ostream& out, const std::vector<LevelFigures>& levels, const std::string& bot);

}  // namespace kpx
