#pragma once
// Command-line options of the kpx command: "--name value" pairs and "--flag" switches after the verb,
// and for verbs that take one, a single argument without "--" (read under the verb's name for it).
//
// Numbers: every number an option carries is read by parseWholeNumber, strictly, within the range
// the option allows (the ranges below); a value that is not such a number is refused with a
// message naming the option, its range and what was given, and the verb exits 2.

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace kpx {

struct Range {
    long min;
    long max;
};

// The ranges of the number options.
constexpr Range kLevelNumbers{1, 99999};
constexpr Range kSeeds{0, 2147483647};  // what a long holds on every target
constexpr Range kCounts{1, 1000};        // attempts at a level, runs of autoplay
constexpr Range kTotalAttempts{1, 1000000};  // autoplay's attempts over all its runs (a soak)
constexpr long kFramesPerHour = 60 * 60 * 60;  // of game time
// Frames of one level: up to an hour of game time, far beyond any real game.
constexpr Range kFrameNumbers{0, kFramesPerHour};
constexpr Range kFrameCounts{1, kFramesPerHour};
constexpr Range kWindowSides{1, 16384};  // pixels

// A whole number as written on a command line: decimal digits, '-' in front of a negative one,
// nothing else (no blanks, '+', fraction or exponent). False when `text` is not one or it lies
// outside `range`.
bool parseWholeNumber(const std::string& text, Range range, long& value);

class Options {
public:
    explicit Options(std::string verb = "") : m_verb(std::move(verb)) {}

    // Parses argv after the verb; false (with `error` set) on a malformed or unknown option. A bare
    // argument is stored under `positional` when that is not empty (one at most), else refused;
    // a `positional` ending in "..." ("file...") takes any number of them, kept in arguments().
    bool parse(const std::vector<std::string>& args, const std::vector<std::string>& known, std::string& error,
               const std::string& positional = "");
    bool has(const std::string& name) const { return m_values.count(name) > 0; }
    const std::vector<std::string>& arguments() const { return m_arguments; }
    std::string get(const std::string& name, const std::string& fallback = "") const;
    // Option `name` as a whole number within `range` (parseWholeNumber), `fallback` when it is not
    // given; false, with "kpx <verb>: --<name> wants ..." on stderr, when it is given otherwise.
    bool number(const std::string& name, Range range, long fallback, long& value) const;
    // "kpx <verb>: <message>" on stderr; false, for returning it.
    bool refuse(const std::string& message) const;

private:
    std::string m_verb;
    std::map<std::string, std::string> m_values;
    std::vector<std::string> m_arguments;
};

// True for a verb's argument name that takes any number of arguments ("file...").
bool takesMany(const std::string& positional);

// The directory the game's asset files are read from: --resources, else the source tree's.
std::string resourceDirectory(const Options& options);

}  // namespace kpx
