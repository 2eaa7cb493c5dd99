/*
 * Looks for the first swap that would combine specials or complete a line, by laying a small table
 * of relative offsets over one anchor cell after another. Each public call builds a short-lived
 * Search over the caller's board, logic and rules, runs it, and hands the resulting Move back as a
 * list or as a yes or no. A Move names two pieces for a special swap and three for a line. The
 * order of anchors, neighbours and patterns decides which move is found first, so reordering any
 * of them changes the hint shown.
 */
#include "kpx_MoveSearch.h"

#include "kpx_Atlas.h"
#include "kpx_CsvTable.h"
#include "kpx_Obj.h"
#include "kpx_RemoveLogic.h"

// Beyond the neighbour order, the two sets part on split patterns: kStalemate accepts one around a
// movable middle piece whose CanMatch is not "Y", kHint does not.
const kpx_MoveSearch::Rules kpx_MoveSearch::kStalemate{false, false, false};
const kpx_MoveSearch::Rules kpx_MoveSearch::kHint{true, true, true};

namespace {

struct Offset {
    int dRow;
    int dCol;
};

// A line pattern around the anchor p at (0, 0). The pair is listed with p first where p is in it;
// `split` marks the patterns whose target is p's own cell, between the two pieces of the pair.
struct Pattern {
    Offset pair[2];
    Offset target;
    Offset thirds[3];
    // Entries of `thirds` past this count are zero offsets, which would name the anchor's own
    // cell, so a loop over them has to stop here.
    int thirdCount;
    bool split;
};

// First row traced: with p at (4, 2) and its equal at (4, 3), the target is (4, 1), and an equal
// piece at (3, 1), (5, 1) or (4, 0) completes the run when swapped in.
const Pattern kPatterns[] = {
    {{{0, 0}, {0, 1}}, {0, -1}, {{-1, -1}, {1, -1}, {0, -2}}, 3, false},
    {{{0, 0}, {0, -1}}, {0, 1}, {{-1, 1}, {1, 1}, {0, 2}}, 3, false},
    {{{0, 0}, {-1, 0}}, {1, 0}, {{1, -1}, {1, 1}, {2, 0}}, 3, false},
    {{{0, 0}, {1, 0}}, {-1, 0}, {{-1, -1}, {-1, 1}, {-2, 0}}, 3, false},
    {{{0, -1}, {0, 1}}, {0, 0}, {{-1, 0}, {1, 0}}, 2, true},
    {{{-1, 0}, {1, 0}}, {0, 0}, {{0, -1}, {0, 1}}, 2, true},
};

const Offset kRight{0, 1}, kLeft{0, -1}, kUp{-1, 0}, kDown{1, 0};

// A move as found: two or three pieces, held without allocating (the stalemate check asks every
// quiet frame).
struct Move {
    kpx_Obj* objs[3] = {};
    int count = 0;
    Move() = default;
    Move(kpx_Obj* a, kpx_Obj* b, kpx_Obj* c = nullptr) : objs{a, b, c}, count(c ? 3 : 2) {}
    bool empty() const { return count == 0; }
};

class Search {
public:
    Search(const kpx_RemoveLogic& logic, const kpx_Atlas& atlas, const kpx_MoveSearch::Rules& rules)
        : m_logic(logic), m_atlas(atlas), m_rules(rules) {}

    Move run() const {
        Move move;
        for (int r = 0; r < m_atlas.getRows() && move.empty(); ++r)
            for (int c = 0; c < m_atlas.getCols() && move.empty(); ++c) move = atAnchor(r, c);
        return move;
    }

private:
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < m_atlas.getRows() && c < m_atlas.getCols(); }
    // Makes no bounds check of its own; callers test inside() for the cell first.
    kpx_Obj* at(int r, int c, Offset o) const { return m_atlas.getObj(r + o.dRow, c + o.dCol); }
    bool movable(const kpx_Obj* obj) const { return obj && m_logic.isCanMove(obj); }
    static bool matches(const kpx_Obj* obj) { return obj && kpx_isFlag(obj->getRecord().CanMatch, 'Y'); }
    static bool sameKey(const kpx_Obj* a, const kpx_Obj* b) {
        return a && b && a->hasMatchKeyOf(*b);
    }

    Move atAnchor(int r, int c) const {
        kpx_Obj* p = m_atlas.getObj(r, c);
        if (!p) return {};
        if (movable(p)) {
            if (kpx_Obj* partner = specialPartner(p, r, c)) return {p, partner};
        }
        // Stands after the special swap, so a special in the last column is still tried as an
        // anchor.
        if (c == m_atlas.getCols() - 1) return {};
        if (m_rules.patternsNeedMatchingAnchor && !matches(p)) return {};
        for (const Pattern& pattern : kPatterns) {
            const Move move = tryPattern(pattern, r, c);
            if (!move.empty()) return move;
        }
        return {};
    }

    // A colour clearer swaps with a piece that can host a special; a line blast with another
    // line blast or a colour clearer.
    kpx_Obj* specialPartner(kpx_Obj* p, int r, int c) const {
        const SkillType type = p->getObjSkillType();
        const bool clearer = type == SKILL_COLOR;
        if (!clearer && type != SKILL_H && type != SKILL_V && type != SKILL_HV) return nullptr;
        const bool downFirst = !clearer && m_rules.blastNeighboursDownFirst;
        // Decides which partner is returned when several fit. A colour clearer tries up before
        // down under both rule sets.
        const Offset order[4] = {kRight, kLeft, downFirst ? kDown : kUp, downFirst ? kUp : kDown};
        for (const Offset& o : order) {
            if (!inside(r + o.dRow, c + o.dCol)) continue;
            kpx_Obj* n = at(r, c, o);
            if (!movable(n)) continue;
            const SkillType t = n->getObjSkillType();
            if (clearer ? kpx_isFlag(n->getRecord().CanHostSpecial, 'Y')
                        : t == SKILL_H || t == SKILL_V || t == SKILL_HV || t == SKILL_COLOR)
                return n;
        }
        return nullptr;
    }

    Move tryPattern(const Pattern& pattern, int r, int c) const {
        for (const Offset& o : {pattern.pair[0], pattern.pair[1], pattern.target})
            if (!inside(r + o.dRow, c + o.dCol)) return {};
        kpx_Obj* first = at(r, c, pattern.pair[0]);
        kpx_Obj* second = at(r, c, pattern.pair[1]);
        // In a split pattern p is the piece that gets swapped away, so the rules choose whether
        // CanMatch is read from it or from the first piece of the pair.
        const kpx_Obj* anchor = pattern.split && m_rules.middleIsPatternAnchor ? m_atlas.getObj(r, c) : first;
        // sameKey is false for an empty cell, so both pieces of the pair exist past this line. The
        // pair stays where it is and need not be movable; the target cell has to hold a movable
        // piece.
        if (!sameKey(first, second) || !matches(anchor) || !movable(at(r, c, pattern.target))) return {};
        for (int i = 0; i < pattern.thirdCount; ++i) {
            const Offset& o = pattern.thirds[i];
            if (!inside(r + o.dRow, c + o.dCol)) continue;
            kpx_Obj* third = at(r, c, o);
            if (movable(third) && sameKey(third, first)) return {first, second, third};
        }
        return {};
    }

    const kpx_RemoveLogic& m_logic;
    const kpx_Atlas& m_atlas;
    const kpx_MoveSearch::Rules& m_rules;
};

}  // namespace

std::vector<kpx_Obj*> kpx_MoveSearch::firstMove(const kpx_RemoveLogic& logic, const kpx_Atlas& atlas,
                                                const Rules& rules) {
    std::vector<kpx_Obj*> move;
    firstMove(logic, atlas, rules, move);
    return move;
}

void kpx_MoveSearch::firstMove(const kpx_RemoveLogic& logic, const kpx_Atlas& atlas, const Rules& rules,
                               std::vector<kpx_Obj*>& move) {
    const Move found = Search(logic, atlas, rules).run();
    // Copies only `count` pieces, so a special swap leaves out the null third and a search without
    // result empties the caller's list.
    move.assign(found.objs, found.objs + found.count);
}

bool kpx_MoveSearch::hasMove(const kpx_RemoveLogic& logic, const kpx_Atlas& atlas, const Rules& rules) {
    return !Search(logic, atlas, rules).run().empty();
}
