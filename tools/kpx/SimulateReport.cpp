/*
 * Reduces the results of many runs of a level to summary figures and writes them as a text table,
 * CSV, JSON or an SVG chart. readCurve loads the win-rate bands, figuresOf condenses one level's
 * runs into a LevelFigures and attaches the band covering that level, and the writers just read
 * those figures. The attached band is a pointer into the vector readCurve filled, so that vector
 * must outlive the figures and must not grow or move once figuresOf has used it. Star shares are
 * percentages of the wins, while the win rate and the means are taken over the runs.
 */
#include "SimulateReport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ostream>

#include "HCSVFile.h"
#include "Options.h"

namespace kpx {
namespace {

constexpr char kCurveFile[] = "kpx_Doc_CSV/kpxCurve.csv";

// The `*` in the format takes the number of decimals from the argument, so fixed(12.34, 1) gives
// "12.3". Text beyond 31 characters would be cut, which is ample for percentages and means.
std::string fixed(double value, int decimals) {
    char text[32];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

// The 100.0 comes first so that the division is done in floating point: 1 of 3 gives 33.3, not 0.
// A level without wins passes 0 for `of` and gets 0 instead of a division by zero.
double share(int count, int of) { return of ? 100.0 * count / of : 0; }

}  // namespace

bool readCurve(std::vector<Band>& bands, std::string& error) {
    HCSVFile reader;
    // Two rows are the least that make a curve, the heading and one band, so a file with just a
    // heading is refused too.
    if (!reader.openFile(kCurveFile) || reader.getRows().size() < 2) {
        error = std::string("cannot read the curve ") + kCurveFile;
        return false;
    }
    const Range percent{0, 100};
    // Row 0 is skipped as the heading, so the row number in the error below is 1 for the first
    // band.
    for (size_t row = 1; row < reader.getRows().size(); ++row) {
        const std::vector<std::string>& cells = reader.getRows()[row];
        long values[4] = {0, 0, 0, 0};
        // A short row is turned down before any cell is touched, and the loop stops at the first
        // cell that does not parse. Columns 0 and 1 must be level numbers, columns 2 and 3 lie in
        // 0 to 100; further columns are ignored.
        bool good = cells.size() >= 4;
        for (int i = 0; good && i < 4; ++i)
            good = parseWholeNumber(cells[i], i < 2 ? kLevelNumbers : percent, values[i]);
        // Equal ends pass, so 7,7,40,60 is a valid band for level 7 alone.
        if (!good || values[0] > values[1] || values[2] > values[3]) {
            error = std::string(kCurveFile) + " row " + std::to_string(row) +
                    ": wants FirstLevel,LastLevel,MinWin,MaxWin with FirstLevel <= LastLevel, MinWin <= MaxWin";
            return false;
        }
        // Rows are appended as they are read, so after a false return `bands` can still hold the
        // rows before the bad one.
        bands.push_back({static_cast<int>(values[0]), static_cast<int>(values[1]), static_cast<int>(values[2]),
                         static_cast<int>(values[3])});
    }
    return true;
}

// Rows are neither sorted nor tested for overlap, so their order in the file decides: with rows
// 1-10 and 5-20, level 7 gets the first. Both ends of a row belong to it.
const Band* bandOf(const std::vector<Band>& bands, int level) {
    for (const Band& band : bands)
        if (level >= band.firstLevel && level <= band.lastLevel) return &band;
    return nullptr;
}

// A level without a band counts as inside, so it is not flagged. The unrounded rate is compared:
// 1999 wins in 5000 runs is 39.98, printed as 40.0 yet outside a band that starts at 40.
bool LevelFigures::inBand() const {
    return !band || (winPercent() >= band->minWinPercent && winPercent() <= band->maxWinPercent);
}

LevelFigures figuresOf(int level, const std::vector<kpxbot::LevelRunResult>& results, const std::vector<Band>& bands) {
    using End = kpxbot::LevelRunResult::End;
    LevelFigures figures;
    figures.level = level;
    figures.runs = static_cast<int>(results.size());
    figures.band = bandOf(bands, level);
    std::vector<int> left;
    long moves = 0, reshuffles = 0;
    for (const kpxbot::LevelRunResult& run : results) {
        moves += run.movesUsed;
        reshuffles += run.reshuffles;
        figures.boosters += run.boosters;
        if (run.end == End::Stuck) ++figures.stuck;
        // Moves, reshuffles and boosters have been added for lost runs as well; what follows is
        // for wins, which is why the four star counts add up to `wins`.
        if (run.end != End::Win) continue;
        ++figures.wins;
        // The clamp keeps the index within the four slots, so a count above 3 is booked as 3.
        ++figures.stars[std::clamp(run.stars, 0, 3)];
        left.push_back(run.leftAtGoal);
    }
    if (!left.empty()) {  // the 95th percentile, nearest rank: the least that the best 5 % had left
        std::sort(left.begin(), left.end());
        // With 10 wins, 9.5 rounds up to rank 10, index 9, the largest value; with 30 wins, 28.5
        // gives rank 29, the second largest. Ranks count from 1, hence the minus 1 below. Without
        // a win bestLeft stays 0.
        const size_t rank = static_cast<size_t>(std::ceil(0.95 * static_cast<double>(left.size())));
        figures.bestLeft = left[std::max<size_t>(rank, 1) - 1];
    }
    // Without runs both means stay 0. Boosters and stuck runs are reported as totals, not as
    // means.
    if (figures.runs) {
        figures.meanMoves = static_cast<double>(moves) / figures.runs;
        figures.meanReshuffles = static_cast<double>(reshuffles) / figures.runs;
    }
    return figures;
}

void writeTable(std::ostream& out, const std::vector<LevelFigures>& levels) {
    char line[256];
    // The widths match those of the rows below. "best5%left" has ten characters and so overruns
    // its %9s, which lines it up with the %10d under it.
    std::snprintf(line, sizeof line, "%5s %5s %6s %6s %6s %6s %6s %9s %7s %10s %8s %5s  %s\n", "level", "runs", "win%",
                  "0star%", "1star%", "2star%", "3star%", "best5%left", "moves", "reshuffles", "boosters", "stuck",
                  "band");
    out << line;
    for (const LevelFigures& f : levels) {
        const std::string band = f.band ? std::to_string(f.band->minWinPercent) + "-" +
                                              std::to_string(f.band->maxWinPercent) + (f.inBand() ? "" : " OUTSIDE")
                                        : "-";
        std::snprintf(line, sizeof line, "%5d %5d %6.1f %6.1f %6.1f %6.1f %6.1f %10d %7.1f %10.2f %8d %5d  %s\n",
                      f.level, f.runs, f.winPercent(), share(f.stars[0], f.wins), share(f.stars[1], f.wins),
                      share(f.stars[2], f.wins), share(f.stars[3], f.wins), f.bestLeft, f.meanMoves, f.meanReshuffles,
                      f.boosters, f.stuck, band.c_str());
        out << line;
    }
}

void writeCsv(std::ostream& out, const std::vector<LevelFigures>& levels) {
    out << "level,runs,win_percent,stars0_percent,stars1_percent,stars2_percent,stars3_percent,best5_left,"
           "mean_moves,mean_reshuffles,boosters,stuck,band_min,band_max\n";
    for (const LevelFigures& f : levels) {
        out << f.level << ',' << f.runs << ',' << fixed(f.winPercent(), 1);
        for (int stars : f.stars) out << ',' << fixed(share(stars, f.wins), 1);
        // Without a band the last two cells stay empty but their commas are written, so the row
        // keeps its 14 columns.
        out << ',' << f.bestLeft << ',' << fixed(f.meanMoves, 2) << ',' << fixed(f.meanReshuffles, 2) << ','
            << f.boosters << ',' << f.stuck << ',' << (f.band ? std::to_string(f.band->minWinPercent) : "") << ','
            << (f.band ? std::to_string(f.band->maxWinPercent) : "") << '\n';
    }
}

void writeJson(std::ostream& out, const std::vector<LevelFigures>& levels, const std::string& bot, long seed, long runs) {
    out << "{\"bot\": \"" << bot << "\", \"firstSeed\": " << seed << ", \"runs\": " << runs << ", \"levels\": [";
    for (size_t i = 0; i < levels.size(); ++i) {
        const LevelFigures& f = levels[i];
        // The comma goes before an entry and is left out for the first, so no trailing comma
        // appears, which JSON forbids.
        out << (i ? ",\n  " : "\n  ") << "{\"level\": " << f.level << ", \"runs\": " << f.runs
            << ", \"winPercent\": " << fixed(f.winPercent(), 1) << ", \"starsPercent\": [";
        for (int s = 0; s < 4; ++s) out << (s ? ", " : "") << fixed(share(f.stars[s], f.wins), 1);
        out << "], \"best5Left\": " << f.bestLeft << ", \"meanMoves\": " << fixed(f.meanMoves, 2)
            << ", \"meanReshuffles\": " << fixed(f.meanReshuffles, 2) << ", \"boosters\": " << f.boosters
            << ", \"stuck\": " << f.stuck;
        // Both keys are left out when the curve does not cover the level; a reader must not expect
        // them.
        if (f.band)
            out << ", \"band\": [" << f.band->minWinPercent << ", " << f.band->maxWinPercent
                << "], \"inBand\": " << (f.inBand() ? "true" : "false");
        out << "}";
    }
    out << "\n]}\n";
}

void writeChart(std::ostream& out, const std::vector<LevelFigures>& levels, const std::string& bot) {
    const int step = 24, left = 50, top = 30, height = 300;
    const int plotRight = left + step * static_cast<int>(levels.size());
    const int width = std::max(760, plotRight + 50);
    // Starting at 1 keeps yLeft from dividing by zero when no level has anything left.
    int mostLeft = 1;
    for (const LevelFigures& f : levels) mostLeft = std::max(mostLeft, f.bestLeft);
    auto x = [&](size_t i) { return left + step * static_cast<int>(i) + step / 2; };
    // SVG's y grows downwards, so values are taken off the bottom edge at 330: 0 % lies at 330, 40
    // % at 210 and 100 % at 30.
    auto yPercent = [&](double percent) { return top + height - percent * height / 100.0; };
    auto yLeft = [&](int value) { return top + height - static_cast<double>(value) * height / mostLeft; };
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << width << "\" height=\"" << top + height + 50
        << "\" font-family=\"sans-serif\" font-size=\"11\">\n<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n";
    out << "<text x=\"" << left << "\" y=\"18\">" << bot << " bot: win rate (blue, left axis, band green) and moves or "
        << "seconds left in the best 5 % of wins (orange, right axis, 0-" << mostLeft << ")</text>\n";
    // The bands go in first so that grid, lines and dots lie on top of them. A band of 40-60
    // starts at its upper limit, y 150, and is 60 high.
    for (size_t i = 0; i < levels.size(); ++i) {
        if (const Band* band = levels[i].band)
            out << "<rect x=\"" << x(i) - step / 2 << "\" y=\"" << fixed(yPercent(band->maxWinPercent), 1)
                << "\" width=\"" << step << "\" height=\""
                << fixed(yPercent(band->minWinPercent) - yPercent(band->maxWinPercent), 1)
                << "\" fill=\"#cdeccd\"/>\n";
        out << "<text x=\"" << x(i) << "\" y=\"" << top + height + 15 << "\" text-anchor=\"middle\">" << levels[i].level
            << "</text>\n";
    }
    for (int percent = 0; percent <= 100; percent += 25)
        out << "<line x1=\"" << left << "\" x2=\"" << plotRight << "\" y1=\"" << fixed(yPercent(percent), 1)
            << "\" y2=\"" << fixed(yPercent(percent), 1) << "\" stroke=\"#ddd\"/><text x=\"" << left - 5 << "\" y=\""
            << fixed(yPercent(percent) + 4, 1) << "\" text-anchor=\"end\">" << percent << "%</text>\n";
    // The flag picks the series: false plots bestLeft, true the win rate. The win rate comes
    // second and so lies on top where the two cross.
    for (const auto& [colour, value] :
         {std::pair<const char*, bool>{"#e08020", false}, std::pair<const char*, bool>{"#2060c0", true}}) {
        out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2\" points=\"";
        for (size_t i = 0; i < levels.size(); ++i)
            out << (i ? " " : "") << x(i) << ","
                << fixed(value ? yPercent(levels[i].winPercent()) : yLeft(levels[i].bestLeft), 1);
        out << "\"/>\n";
        for (size_t i = 0; i < levels.size(); ++i)
            out << "<circle cx=\"" << x(i) << "\" cy=\""
                << fixed(value ? yPercent(levels[i].winPercent()) : yLeft(levels[i].bestLeft), 1) << "\" r=\"3\" fill=\""
                << (value && !levels[i].inBand() ? "red" : colour) << "\"/>\n";
    }
    out << "<text x=\"" << left << "\" y=\"" << top + height + 35 << "\">level</text>\n</svg>\n";
}

}  // namespace kpx
