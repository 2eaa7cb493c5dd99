// kpx play: the level in a window, played with the mouse (Escape is the back key; closing the
// window leaves).
#include <cstdio>
#include <memory>
#include <string>

#include "DesktopJava.h"
#include "Startup.h"
#include "Verbs.h"
#include "bot/Launch.h"
#include "engine/host/WindowHost.h"
#include "engine/services/SettingsStore.h"

namespace kpx {
int runPlay(const Options& options) {
    useGameSearchPaths(options);
    int level = 0;
    if (!levelOption("play", options, level)) return 2;
    long frames = 0;  // none: until the window is closed
    if (!options.number("frames", kFrameCounts, 0, frames)) return 2;
    engine::WindowOptions windowOptions;
    if (!sizeOption(options, "window", windowOptions.windowSize)) return 2;
    if (!sizeOption(options, "device", windowOptions.frameSize)) return 2;
    if (options.has("shot") && !writableFile(options, "shot", options.get("shot"))) return 2;
    if (!options.number("seed", kSeeds, 1, windowOptions.seed)) return 2;
    PlatformAnswers answers;
    if (!startJavaSide("play", options, answers)) return 2;
    windowOptions.dataDir = options.get("data", engine::SettingsStore::defaultDirectory());
    windowOptions.title = "kpx - level " + std::to_string(level);

    std::unique_ptr<AppDelegate> app;  // goes after the host, which lets the scene go first
    engine::WindowHost host(windowOptions);
    if (!host.isOpen()) {
        std::fprintf(stderr, "kpx play: %s\n", host.error().c_str());
        return 1;
    }
    app = kpxbot::launchIntoLevel(level);
    if (options.has("jvm")) DesktopJava::startPlatform(answers);
    const uint64_t ran = host.run(frames > 0 ? static_cast<uint64_t>(frames) : 0);
    std::printf("level %d: %llu frames\n", level, static_cast<unsigned long long>(ran));
    if (options.has("shot")) {
        const std::string path = options.get("shot");
        if (path.empty() || !host.savePng(path)) {
            std::fprintf(stderr, "kpx play: cannot write the window to '%s'\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}

}  // namespace kpx
