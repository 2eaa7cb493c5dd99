#pragma once
// Replay files: writing and reading a Recording (Autoplay.h) as plain text, and replaying one:
// a fresh session of the recorded level and seed, the recorded touches queued at their frames,
// and the board hash compared at every recorded move and the result at the recorded end.
//
// Text format (documented for authors in Resources/FORMATS.md, "Replay files"), one record a
// line, fields separated by single spaces:
//   kpx-replay 1
//   level <n>
//   seed <n>
//   touch <frame> down|move|up <x> <y>     (design points, written so that they read back exactly)
//   hash <frame> <16 hex digits>           (one per move, in order)
//   end <frame> win|lose|stuck             (last line)
// Frames never decrease from one line to the next and none lies beyond the end.

#include <iosfwd>
#include <string>

#include "Autoplay.h"

namespace kpxbot {

void writeRecording(std::ostream& out, const Recording& recording);
// False, with a message naming the line, on anything else than the format above.
bool readRecording(std::istream& in, Recording& recording, std::string& error);

struct ReplayCheck {
    bool matches = false;
    int movesChecked = 0;
    std::string mismatch;  // the first difference, when !matches
};

// Replays `recording` with the progress store of `dataDir` (empty: a fresh one in memory).
ReplayCheck replay(const Recording& recording, const std::string& dataDir = "");

}  // namespace kpxbot
