// kpx shot: pictures of chosen frames of a level, headless.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "LevelScene.h"
#include "Startup.h"
#include "Verbs.h"
#include "engine/core/Director.h"
#include "engine/host/HeadlessHost.h"
#include "engine/render/software/FrameCapture.h"

namespace kpx {
namespace {

// "1,30,120": frame numbers (0 is the board as built, before any frame), in increasing order
// and without repeats; false when an entry is not a number of 0 or more.
bool parseFrames(const std::string& text, std::set<long>& frames) {
    std::stringstream list(text);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        char* end = nullptr;
        const long frame = std::strtol(entry.c_str(), &end, 10);
        if (entry.empty() || *end != '\0' || frame < 0) return false;
        frames.insert(frame);
    }
    return !frames.empty();
}

}  // namespace

int runShot(const Options& options) {
    useGameSearchPaths(options);
    int level = 0;
    if (!levelOption("shot", options, level)) return 2;
    std::set<long> frames;
    if (!parseFrames(options.get("frames"), frames)) {
        std::fprintf(stderr, "kpx shot: --frames wants a list like 1,30,120, got '%s'\n",
                     options.get("frames").c_str());
        return 2;
    }
    const std::string out = options.get("out");
    std::error_code error;
    if (out.empty() || (std::filesystem::create_directories(out, error), error)) {
        std::fprintf(stderr, "kpx shot: --out wants a directory to write to, got '%s'%s%s\n", out.c_str(),
                     error ? ": " : "", error ? error.message().c_str() : "");
        return 2;
    }

    engine::HeadlessOptions hostOptions;
    hostOptions.seed = options.getLong("seed", 1);
    hostOptions.dataDir = options.get("data");  // none: progress in memory only, the same pictures every run
    engine::HeadlessHost host(hostOptions);
    engine::FrameCapture capture;
    engine::Director::instance().runWithScene(createLevelScene(level, {}));
    int failures = 0;
    for (long frame : frames) {
        host.runFrames(static_cast<int>(frame - static_cast<long>(host.frames())));
        if (frame == 0) capture.drawNow();
        const std::string path = (std::filesystem::path(out) / ("frame-" + std::to_string(frame) + ".png")).string();
        if (capture.capture(path)) {
            std::printf("%s\n", path.c_str());
        } else {
            ++failures;
        }
    }
    return failures ? 1 : 0;
}

}  // namespace kpx
