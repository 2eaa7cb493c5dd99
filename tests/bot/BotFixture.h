#pragma once
// The bot tests' board fixture: the match fixture's boards (written as text, one character per
// cell) read the way the bot reads them, with the swaps written "row,col>row,col".

#include <string>
#include <vector>

#include "bot/BoardKeys.h"
#include "bot/Swaps.h"
#include "match/MatchFixture.h"

namespace kpxtest {

inline std::string cellText(kpxbot::Cell cell) { return std::to_string(cell.row) + "," + std::to_string(cell.col); }

inline std::string swapText(const kpxbot::SwapOutcome& swap) { return cellText(swap.from) + ">" + cellText(swap.to); }

class BotTest : public MatchTest {
protected:
    // A board of plain tiles with the given pieces, overlays and specials (all "ab/cd" texts;
    // empty for none).
    MatchAtlas* board(const std::string& pieces, const std::string& overlays = "", const std::string& specials = "",
                      const std::string& tiles = "") {
        const std::vector<std::string> pieceRows = split(pieces);
        std::vector<std::string> tileRows = tiles.empty() ? pieceRows : split(tiles);
        if (tiles.empty())
            for (std::string& row : tileRows) row.assign(row.size(), 'X');
        return build(level(tileRows, pieceRows, overlays.empty() ? std::vector<std::string>{} : split(overlays)),
                     specials.empty() ? std::vector<std::string>{} : split(specials));
    }

    static std::string legalSwapsOf(const kpx_Atlas* atlas) {
        std::string text;
        for (const kpxbot::SwapOutcome& swap : kpxbot::legalSwaps(kpxbot::BoardKeys::read(*atlas)))
            text += (text.empty() ? "" : " ") + swapText(swap);
        return text;
    }
};

}  // namespace kpxtest
