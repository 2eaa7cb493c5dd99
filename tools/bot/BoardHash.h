#pragma once
// A 64-bit fingerprint of a board's state, for replays: two boards hash alike when every cell
// holds the same tile, piece and overlay.
//
// Definition (FNV-1a, 64 bits: offset basis 0xcbf29ce484222325, prime 0x100000001b3, one byte at
// a time): the rows and then the columns as 32-bit little-endian integers; then for every cell
// in row-major order:
//   the tile's key, or the empty string when the cell has no tile;
//   a byte 0 when the cell has no piece; else a byte 1, the piece's key, its special kind
//     (SkillType) and its action kind (ActionType) as 32-bit little-endian integers;
//   the overlay's key, or the empty string when the cell has none.
// A string is hashed as its length (32-bit little-endian) followed by its bytes.
// Written as text: 16 lower-case hexadecimal digits (hashText).

#include <cstdint>
#include <string>

class kpx_Atlas;

namespace kpxbot {

uint64_t boardHash(const kpx_Atlas& board);
std::string hashText(uint64_t hash);

}  // namespace kpxbot
