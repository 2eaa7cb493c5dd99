// kpx: the game's desktop command. Usage: kpx VERB [--option value ...]
#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include "Options.h"
#include "Verbs.h"

namespace {

// One entry drives both dispatch and help: `name` is matched against the command line, `options`
// holds the names that parse gets and usage prints with "--" in front, and an empty `argument`
// means the verb takes no bare one.
struct Verb {
    const char* name;
    const char* summary;
    std::vector<std::string> options;
    int (*run)(const kpx::Options&);
    std::string argument;  // the name of its one bare argument, if it takes one
};

const std::vector<Verb>& verbs() {
    // Built on the first call and kept until exit, so references into it stay valid. Its order is
    // the order in the help.
    static const std::vector<Verb> table = {
        {"demo", "run a small engine demo scene headless and narrate it", {"data", "resources"}, kpx::runDemo, ""},
        {"play", "play a level in a window with the mouse (Escape is the back key)",
         {"level", "frames", "seed", "data", "resources", "window", "device", "shot", "jvm", "video", "offer", "store"},
         kpx::runPlay, ""},
        {"shot", "write pictures of chosen frames of a level, headless",
         {"level", "frames", "out", "seed", "data", "resources", "device"}, kpx::runShot, ""},
        {"autoplay", "let the bot play levels headless through the game's screens and report each attempt",
         {"level", "levels", "then", "continue", "attempts", "seed", "runs", "total-attempts", "data", "json", "shots", "move-shots",
          "skip-tutorials", "record", "resources", "jvm", "video", "offer", "store", "economy", "boosters", "device"},
         kpx::runAutoplay, ""},
        {"replay", "play a replay file again and check the board after every move",
         {"data", "resources"}, kpx::runReplay, "file"},
        {"check", "check level and tutorial files against the tables (all shipped ones without a file)",
         {"resources"}, kpx::runCheck, "file..."},
        {"simulate", "play levels many times straight into the level and report how hard each is",
         {"levels", "runs", "jobs", "bot", "seed", "out", "check", "resources"}, kpx::runSimulate, ""},
    };
    return table;
}

std::string upper(std::string text) {
    // toupper is undefined for negative values, which a plain char may hold, hence the cast.
    // "file..." becomes "FILE..."; the dots stay.
    for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return text;
}

int usage() {
    std::fprintf(stderr, "usage: kpx VERB [options]\n");
    for (const Verb& v : verbs()) {
        std::string head = v.name;
        if (!v.argument.empty()) head += " " + upper(v.argument);
        // The width 15 leaves room for the longest head, "check FILE..." with 13 characters; a
        // longer one would not be cut but would push its summary to the right.
        std::fprintf(stderr, "  %-15s %s (options:", head.c_str(), v.summary);
        for (const auto& o : v.options) std::fprintf(stderr, " --%s", o.c_str());
        std::fprintf(stderr, ")\n");
    }
    // The same exit code main gives for options that do not parse.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    std::string name = argv[1];
    for (const Verb& verb : verbs()) {
        if (name != verb.name) continue;
        kpx::Options options(verb.name);
        std::string error;
        // argc is at least 2 here, so argv + 2 is at most the end of the range, and a verb without
        // options gets an empty list.
        if (!options.parse(std::vector<std::string>(argv + 2, argv + argc), verb.options, error, verb.argument)) {
            std::fprintf(stderr, "kpx %s: %s\n", verb.name, error.c_str());
            return 2;
        }
        // The verb's result becomes the exit code; reaching the line after the loop means that no
        // name matched.
        return verb.run(options);
    }
    return usage();
}
