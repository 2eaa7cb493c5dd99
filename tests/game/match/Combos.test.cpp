// The combination of two swapped specials, as one table: the dragged piece `a` stands at (2, 2),
// the other piece `b` at (2, 3). Pictures are marks(): '#' marked, 'r' reached by a clearer.

#include <gtest/gtest.h>

#include "MatchFixture.h"

namespace {

using kpxtest::level;

const std::vector<std::string> kTiles5(5, "XXXXX");
// B at (2, 2), C at (2, 3); no two neighbours alike.
const std::vector<std::string> kBoard5 = {"ABCDE", "CDEAB", "EABCD", "BCDEA", "DEABC"};

// Rows run from top to bottom, parted by '/', and blasts are centred on a at (2, 2).
constexpr const char* kNone = "...../...../...../...../.....";
constexpr const char* kCross = "..#../..#../#####/..#../..#..";
constexpr const char* kThreeRows = "...../#####/#####/#####/.....";
constexpr const char* kThreeCols = ".###./.###./.###./.###./.###.";
constexpr const char* kDiagonalsAndRow = "#...#/.#.#./#####/.#.#./#...#";
// The extra mark at (2, 3) is b itself, which neither the column nor the diagonals through (2, 2)
// reach.
constexpr const char* kDiagonalsColumnAndB = "#.#.#/.###./..##./.###./#.#.#";
constexpr const char* kDiagonalsAndB = "#...#/.#.#./..##./.#.#./#...#";
constexpr const char* kCrossAndDiagonals = "#.#.#/.###./#####/.###./#.#.#";
constexpr const char* kFiveByFive = "#####/#####/#####/#####/#####";
// The colour is that of the partner's cell in kBoard5. For a that is B, found at (0, 1), (1, 4),
// (2, 2), (3, 0) and (4, 3); the 'r' at (2, 3) is the clearer.
constexpr const char* kColourOfA = ".r.../....r/..rr./r..../...r.";  // the B pieces and the clearer b
constexpr const char* kColourOfB = "..r../r..../..rr./.r.../....r";  // the C pieces and the clearer a
constexpr const char* kEverything = "rrrrr/rrrrr/rrrrr/rrrrr/rrrrr";

struct ComboCase {
    char a;  // kinds() symbols: '-' row, '|' column, '+' cross, 'o' bomb, 'x' diagonal, '*' clearer, '.' plain
    char b;
    const char* marks;
    bool bPlainAfter;
    char reached;  // the kind that the pieces a clearer reaches take ('.' plain)
};

// GoogleTest accepts only letters, digits and underscores in these names and needs each to be
// unique, so the symbols are spelled out: '-' with 'o' becomes RowWithBomb.
std::string caseName(const ComboCase& c) {
    const auto word = [](char kind) -> std::string {
        switch (kind) {
            case '-': return "Row";
            case '|': return "Column";
            case '+': return "Cross";
            case 'o': return "Bomb";
            case 'x': return "Diagonal";
            case '*': return "Clearer";
            default: return "Plain";
        }
    };
    return word(c.a) + "With" + word(c.b);
}

class Combination : public kpxtest::MatchTest, public ::testing::WithParamInterface<ComboCase> {};

TEST_P(Combination, GoesOffAsTheTableSays) {
    const ComboCase& c = GetParam();
    std::vector<std::string> pieces = kBoard5;
    std::string specials = ".....";
    // A clearer is a piece of its own, 'N' on the board, while the other kinds are laid over a
    // coloured piece through the specials row.
    if (c.a == '*') pieces[2][2] = 'N';
    if (c.b == '*') pieces[2][3] = 'N';
    if (c.a != '*') specials[2] = c.a;
    if (c.b != '*') specials[3] = c.b;
    kpxtest::MatchAtlas* atlas = build(level(kTiles5, pieces), {".....", ".....", specials});
    kpx_Obj* a = atlas->getObj(2, 2);
    kpx_Obj* b = atlas->getObj(2, 3);

    // Called directly, without a drag, and checked before any frame runs, so the picture shows the
    // combination alone and no later removals.
    atlas->mode()->swapSkillEnd(a, b);
    EXPECT_EQ(marks(atlas), rows(c.marks)) << kinds(atlas);
    // A special still on b can go off when b is removed, so the table also says whether the
    // combination used it up.
    EXPECT_EQ(b->getObjSkillType() == SKILL_NONE, c.bPlainAfter) << static_cast<int>(b->getObjSkillType());
    for (int r = 0; r < 5; ++r) {
        for (int col = 0; col < 5; ++col) {
            const kpx_Obj* obj = atlas->getObj(r, col);
            // Leaves just the coloured pieces reached by a clearer: skipped are untouched pieces,
            // those marked by a blast, and the clearers themselves.
            if (!obj->getIsRemoveing() || obj->getIsNeedRemove() || obj->getRecord().Key == "N") continue;
            EXPECT_EQ(obj->getObjSkillType(), skillOf(c.reached)) << r << "," << col;
            EXPECT_EQ(obj->getScore(), 55);
        }
    }
}

// The first 25 entries cover each ordered pair of row, column, bomb, diagonal and clearer. Both
// orders are listed because the dragged piece can matter: a bomb dragged onto a diagonal marks the
// diagonals and b, while a diagonal dragged onto a bomb marks all 25 cells. Row and bomb mark
// three rows either way, but b stays special only when it is the bomb. With a clearer, the pieces
// reached take on the partner's kind.
INSTANTIATE_TEST_SUITE_P(
    Table, Combination,
    ::testing::Values(
        ComboCase{'-', '-', kCross, true, '.'}, ComboCase{'-', '|', kCross, true, '.'},
        ComboCase{'-', 'o', kThreeRows, false, '.'}, ComboCase{'-', 'x', kDiagonalsAndRow, true, '.'},
        ComboCase{'-', '*', kColourOfA, true, '-'},
        ComboCase{'|', '-', kCross, true, '.'}, ComboCase{'|', '|', kCross, true, '.'},
        ComboCase{'|', 'o', kThreeCols, false, '.'}, ComboCase{'|', 'x', kDiagonalsColumnAndB, true, '.'},
        ComboCase{'|', '*', kColourOfA, true, '|'},
        ComboCase{'o', '-', kThreeRows, true, '.'}, ComboCase{'o', '|', kThreeCols, true, '.'},
        ComboCase{'o', 'o', kFiveByFive, true, '.'}, ComboCase{'o', 'x', kDiagonalsAndB, true, '.'},
        ComboCase{'o', '*', kColourOfA, true, 'o'},
        ComboCase{'x', '-', kDiagonalsAndRow, true, '.'}, ComboCase{'x', '|', kDiagonalsColumnAndB, true, '.'},
        ComboCase{'x', 'o', kFiveByFive, true, '.'}, ComboCase{'x', 'x', kCrossAndDiagonals, true, '.'},
        ComboCase{'x', '*', kColourOfA, true, 'x'},
        ComboCase{'*', '-', kColourOfB, false, '-'}, ComboCase{'*', '|', kColourOfB, false, '|'},
        ComboCase{'*', 'o', kColourOfB, false, 'o'}, ComboCase{'*', 'x', kColourOfB, false, 'x'},
        ComboCase{'*', '*', kEverything, false, '.'},
        // Plain pieces and cross blasts: a clearer clears the other's colour; nothing else goes off.
        ComboCase{'*', '.', kColourOfB, true, '.'}, ComboCase{'.', '*', kColourOfA, true, '.'},
        ComboCase{'*', '+', kColourOfB, false, '+'}, ComboCase{'+', '*', kColourOfA, true, '+'},
        ComboCase{'+', '-', kNone, false, '.'}, ComboCase{'-', '+', kNone, false, '.'},
        ComboCase{'+', 'x', kNone, false, '.'}, ComboCase{'o', '+', kNone, false, '.'}),
    [](const ::testing::TestParamInfo<ComboCase>& p) { return caseName(p.param); });

}  // namespace
