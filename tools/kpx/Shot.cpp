// kpx shot: pictures of chosen frames of a level, headless.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "Startup.h"
#include "Verbs.h"
#include "bot/Session.h"
#include "engine/render/software/FrameCapture.h"

namespace kpx {
namespace {

// "1,30,120": frame numbers of the game scene (0 is the scene as built, before any frame of its
// own), in increasing order and without repeats; false when an entry is no frame number.
bool parseFrames(const std::string& text, std::set<long>& frames) {
    std::stringstream list(text);
    std::string entry;
    while (std::getline(list, entry, ',')) {
        long frame = 0;
        if (!parseWholeNumber(entry, kFrameNumbers, frame)) return false;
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
        options.refuse("--frames wants a list like 1,30,120 of frame numbers from 0 to " +
                       std::to_string(kFrameNumbers.max) + " (an hour of game time), got '" + options.get("frames") +
                       "'");
        return 2;
    }
    kpxbot::SessionOptions sessionOptions;
    if (!options.number("seed", kSeeds, 1, sessionOptions.seed)) return 2;
    const std::string out = options.get("out");
    if (out.empty()) {
        options.refuse("--out wants a directory to write to");
        return 2;
    }
    if (!writableDirectory(options, "out", out)) return 2;

    if (!sizeOption(options, "device", sessionOptions.frameSize)) return 2;
    sessionOptions.level = level;
    sessionOptions.dataDir = options.get("data");  // none: a first launch every run, the same pictures
    kpxbot::LevelSession session(sessionOptions);
    engine::HeadlessHost& host = session.host();
    const long start = static_cast<long>(host.frames());  // the frame that switched to the game scene
    engine::FrameCapture capture;
    int failures = 0;
    for (long frame : frames) {
        host.runFrames(static_cast<int>(frame - (static_cast<long>(host.frames()) - start)));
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
