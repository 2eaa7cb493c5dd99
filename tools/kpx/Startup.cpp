/*
 * Checks, before a run starts, that the levels asked for exist and that the output places can be
 * written, and sets where the game's files are looked up. The level checks ask the shared
 * engine::FileUtils, so useGameSearchPaths has to be called before them. The write checks try the
 * real thing by opening a file, then remove the file if they made it. Level results are handed to
 * the caller on success alone.
 */
#include "Startup.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

#include "engine/services/FileUtils.h"

namespace kpx {
namespace {

bool cannotWrite(const Options& options, const std::string& option, const char* what, const std::string& path,
                 const std::string& why) {
    return options.refuse("--" + option + ": cannot write " + what + " '" + path + "': " + why);
}

}  // namespace

void useGameSearchPaths(const Options& options) {
    engine::FileUtils::instance().setSearchPaths({resourceDirectory(options), KPX_GENERATED_RESOURCES});
}

bool levelExists(const char* verb, long level, const std::string& asGiven) {
    const std::string file = "kpx_guanqia/" + std::to_string(level) + ".json";
    // The range test comes first, so 0 and negative numbers are turned down without a file lookup.
    // Level 12 is looked for as kpx_guanqia/12.json.
    if (level >= 1 && engine::FileUtils::instance().isFileExist(file)) return true;
    std::fprintf(stderr, "kpx %s: no level '%s' (looked for %s)\n", verb, asGiven.c_str(), file.c_str());
    return false;
}

bool levelOption(const char* verb, const Options& options, int& level) {
    long value = 0;
    if (!options.number("level", kLevelNumbers, 1, value)) return false;
    // The "1" repeats the default given to number() above, so that the message names the level
    // that was really tried; change both together.
    if (!levelExists(verb, value, options.get("level", "1"))) return false;
    level = static_cast<int>(value);
    return true;
}

namespace {

// A-B (or A): two level numbers, A <= B.
bool parseLevels(const std::string& text, long& from, long& to) {
    // Splits at the first dash: "3-7" gives 3 and 7, "5" gives 5 for both ends, and "7-3" fails
    // the order test. `from` may already be set when the result is false.
    const size_t dash = text.find('-');
    if (dash == std::string::npos) {
        if (!parseWholeNumber(text, kLevelNumbers, from)) return false;
        to = from;
        return true;
    }
    return parseWholeNumber(text.substr(0, dash), kLevelNumbers, from) &&
           parseWholeNumber(text.substr(dash + 1), kLevelNumbers, to) && from <= to;
}

}  // namespace

bool levelsOption(const char* verb, const Options& options, int& first, int& last) {
    const std::string text = options.get("levels");
    long from = 0, to = 0;
    if (!parseLevels(text, from, to)) {
        std::fprintf(stderr, "kpx %s: --levels wants A-B with level numbers A <= B, got '%s'\n", verb, text.c_str());
        return false;
    }
    // Stops at the first missing level, so one gap in the range refuses the whole range, and
    // `first` and `last` are still untouched then.
    for (long level = from; level <= to; ++level)
        if (!levelExists(verb, level, std::to_string(level))) return false;
    first = static_cast<int>(from);
    last = static_cast<int>(to);
    return true;
}

bool writableDirectory(const Options& options, const std::string& option, const std::string& dir) {
    std::error_code error;
    std::filesystem::create_directories(dir, error);
    // The error code is tested rather than the return value, which is also false when the
    // directory is already there.
    if (error) return cannotWrite(options, option, "to the directory", dir, error.message());
    // Making a file is the one sure test (permissions, read-only file systems, quotas).
    const std::string probe = (std::filesystem::path(dir) / (".kpx-probe-" + std::to_string(::getpid()))).string();
    std::FILE* file = std::fopen(probe.c_str(), "w");
    if (!file) return cannotWrite(options, option, "to the directory", dir, std::strerror(errno));
    std::fclose(file);
    std::remove(probe.c_str());
    return true;
}

bool writableFile(const Options& options, const std::string& option, const std::string& path) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) return cannotWrite(options, option, "the file", path, "a directory is there");
    // Must be asked before the open below, since mode "a" creates a missing file; afterwards a
    // file made by this test could not be told from the user's own.
    const bool existed = std::filesystem::exists(path, error);
    std::FILE* file = std::fopen(path.c_str(), "a");  // appends nothing: an existing file stays as it is
    if (!file) return cannotWrite(options, option, "the file", path, std::strerror(errno));
    std::fclose(file);
    if (!existed) std::remove(path.c_str());
    return true;
}

}  // namespace kpx
