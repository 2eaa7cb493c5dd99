/*
 * Folds a board, cell by cell, into one running 64-bit value and prints such a value as
 * fixed-width hex. Strings and integers all end up in the hasher's single-byte step, so the result
 * depends on the order of the calls as well as on the values. Adding or reordering a field here
 * changes the hashes, and ones stored earlier stop matching.
 */
#include "BoardHash.h"

#include <cstdio>

#include "kpx_Atlas.h"
#include "kpx_Grid.h"
#include "kpx_Obj.h"
#include "kpx_Subjoin.h"

namespace kpxbot {
namespace {

class Fnv1a {
public:
    void byte(uint8_t value) {
        m_hash ^= value;
        m_hash *= 0x100000001b3ULL;
    }
    void int32(int32_t value) {
        const uint32_t bits = static_cast<uint32_t>(value);
        // Shifts give the same byte order on any machine: 0x0102 goes in as 02, 01, 00, 00.
        for (int shift = 0; shift < 32; shift += 8) byte(static_cast<uint8_t>(bits >> shift));
    }
    void text(const std::string& value) {
        // Without the length, "ab" then "c" would feed the same bytes as "a" then "bc".
        int32(static_cast<int32_t>(value.size()));
        for (char ch : value) byte(static_cast<uint8_t>(ch));
    }
    uint64_t value() const { return m_hash; }

private:
    uint64_t m_hash = 0xcbf29ce484222325ULL;
};

}  // namespace

uint64_t boardHash(const kpx_Atlas& board) {
    Fnv1a hash;
    hash.int32(board.getRows());
    hash.int32(board.getCols());
    for (int r = 0; r < board.getRows(); ++r) {
        for (int c = 0; c < board.getCols(); ++c) {
            const kpx_Grid* tile = board.getGrid(r, c);
            hash.text(tile ? tile->getRecord().Key : std::string());
            if (const kpx_Obj* obj = board.getObj(r, c)) {
                hash.byte(1);
                hash.text(obj->getRecord().Key);
                hash.int32(obj->getObjSkillType());
                hash.int32(obj->getObjActionType());
            } else {
                hash.byte(0);
            }
            const kpx_Subjoin* overlay = board.getSubjoin(r, c);
            hash.text(overlay ? overlay->getRecord().Key : std::string());
        }
    }
    return hash.value();
}

std::string hashText(uint64_t hash) {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

}  // namespace kpxbot
