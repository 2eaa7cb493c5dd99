#pragma once
// The content checker: level files ("kpx_guanqia/<n>.json") and level tutorial files
// ("kpx_Doc_JSON/tutorial_<nnnn>.json") against the game's tables, as `kpx check` runs it. The
// rules (errors unless marked):
//   - a file that is not a JSON object, or a member of the wrong type;
//   - what the level loader refuses (sizes, more than 81 cells, code lists of the wrong length);
//   - tile, piece, overlay and action codes that no table row has, in the board, the spawn
//     weights, the action chances and the goals;
//   - moves or seconds 0, an unknown limit or goal kind, star scores that do not rise;
//   - a piece kind the spawn weights drop in whose piece-table row cannot match (CanMatch not
//     "Y"): it piles up into a board without a move;
//   - a goal that cannot be met: a piece kind neither the board nor the spawn weights bring
//     (pieces that turn into it count), more pieces than the board holds when none drop in, more
//     tiles than the board holds (layers that become the tile count), a tile no removal damages;
//   - warnings: a board narrower than eight columns (it sits off centre), a board without random
//     cells on which no swap is possible, cells that gravity never refills once emptied (Refill.h);
//   - tutorials: steps of the wrong shape, a shown cell outside the board or on a hole, a board
//     step without exactly two cells to swap or with two that are no neighbours, a first board
//     step whose swap the pieces placed by the level file do not make legal (later steps play on
//     a board the earlier moves changed), text keys the text table lacks; a level the tutorial
//     configuration lists without a tutorial file;
//   - over the whole shipped set (checkTeachingOrder), in level order: the first level where a
//     kind comes into play (LevelKinds.h) has a tutorial that names it in "teaches", and a
//     warning for a level bringing more than two new things (the first level is not counted), or
//     a tutorial that teaches a kind its level does not have; tutorials teaching a name that is
//     no kind are errors of the tutorial file.
// Members the checker does not know are no problem.

#include <string>
#include <vector>

#include "Problems.h"

namespace kpxcheck {

// Loads the piece, tile, overlay, action and text tables from the game's search paths (once).
void loadTables();

void checkLevel(const std::string& path, Problems& problems);
void checkTutorial(const std::string& path, const std::string& levelPath, Problems& problems);
// The tutorial configuration ("kpx_Doc_JSON/tutorial.json"): every level it lists has its file.
void checkTutorialConfig(const std::string& path, Problems& problems);

// A tutorial file when its name is "tutorial_<nnnn>.json" (its level file is
// "../kpx_guanqia/<n>.json" beside its folder), the tutorial configuration when it is
// "tutorial.json", otherwise a level file.
std::vector<Problem> checkFile(const std::string& path);

// Every level file ("kpx_guanqia/<n>.json", by number), the tutorial configuration when there is
// one, and every level tutorial file under `resources`.
std::vector<std::string> shippedFiles(const std::string& resources);
// The level files under `resources`, by number.
std::vector<std::string> levelFiles(const std::string& resources);

// The teaching order of the levels under `resources`, as tutorial.json runs their tutorials.
std::vector<Problem> checkTeachingOrder(const std::string& resources);

}  // namespace kpxcheck
