#pragma once
// Replay files: writing and reading a Recording (Autoplay.h) as plain text, and replaying one:
// a fresh game session (Session.h) with the recorded first level and seed, the recorded touches
// queued at their frames, and at the recorded frames the board hash after every move, the end of
// every attempt and, at the end, the screen compared.
//
// Text format (documented for authors in Resources/FORMATS.md, "Replay files"), one record a
// line, fields separated by single spaces:
//   kpx-replay 2
//   level <n>                               (the run's first level)
//   seed <n>
//   touch <frame> down|move|up|cancel <x> <y>   (design points, written so that they read back exactly)
//   hash <frame> <16 hex digits>            (one per move, in order)
//   result <frame> <level> win|lose|stuck   (one per attempt, in order)
//   end <frame> <screen>                    (last line; a screen name of Screens.h)
// Frames never decrease from one line to the next, none lies beyond the end, and the end lies
// within the longest run (kLongestRunFrames, Autoplay.h). Records taken
// at one frame come as the run took them: hashes, then results, then the touches queued then.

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
    int attemptsChecked = 0;
    std::string mismatch;  // the first difference, when !matches
};

// Replays `recording` with the progress store of `dataDir` (empty: a fresh one in memory).
ReplayCheck replay(const Recording& recording, const std::string& dataDir = "");

}  // namespace kpxbot
