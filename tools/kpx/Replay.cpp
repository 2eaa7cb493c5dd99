// kpx replay: plays a replay file again and checks the board after every recorded move, the end
// of every attempt and where the run ended.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "Startup.h"
#include "Verbs.h"
#include "bot/Replay.h"

namespace kpx {

// Exits 2 when the recording cannot be used, 1 when the run differs from it and 0 when it matches.
int runReplay(const Options& options) {
    useGameSearchPaths(options);
    const std::string path = options.get("file");
    if (path.empty()) {
        options.refuse("wants a replay file to read (kpx replay FILE)");
        return 2;
    }
    // The error_code overload does not throw; a failure other than a missing file passes both type
    // tests and is left to the open below.
    std::error_code ignored;  // any other trouble shows when the file is read
    const std::filesystem::file_type type = std::filesystem::status(path, ignored).type();
    if (type == std::filesystem::file_type::not_found) {
        options.refuse("there is no file '" + path + "'");
        return 2;
    }
    // On some platforms a directory opens like a file and fails only when read, so it is turned
    // away by type.
    if (type == std::filesystem::file_type::directory) {
        options.refuse("'" + path + "' is a directory, not a replay file");
        return 2;
    }
    std::ifstream in(path);
    if (!in) {
        options.refuse("cannot read '" + path + "': " + std::strerror(errno));
        return 2;
    }
    kpxbot::Recording recording;
    std::string error;
    if (!kpxbot::readRecording(in, recording, error)) {
        std::fprintf(stderr, "kpx replay: %s: %s\n", path.c_str(), error.c_str());
        return 2;
    }
    // The level number comes from the file, so it is checked before anything is launched.
    if (!levelExists("replay", recording.level, std::to_string(recording.level))) return 2;
    // Without --data the directory passed is empty.
    const kpxbot::ReplayCheck check = kpxbot::replay(recording, options.get("data"));
    if (!check.matches) {
        std::printf("replay differs: level %d seed %ld, %s\n", recording.level, recording.seed, check.mismatch.c_str());
        return 1;
    }
    // The end screen and frame are printed from the recording, which the run has just been found
    // to match.
    std::printf("replay matches: from level %d seed %ld, %d moves, %d attempts, ends on the %s screen at frame %llu\n",
                recording.level, recording.seed, check.movesChecked, check.attemptsChecked,
                kpxbot::screenName(recording.endScreen), static_cast<unsigned long long>(recording.endFrame));
    return 0;
}

}  // namespace kpx
