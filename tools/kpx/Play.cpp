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
namespace {

// "WxH" in pixels; false when malformed.
bool parseSize(const std::string& text, engine::Size& size) {
    int width = 0, height = 0;
    char separator = 0, rest = 0;
    if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3 || separator != 'x' ||
        width <= 0 || height <= 0)
        return false;
    size = {static_cast<float>(width), static_cast<float>(height)};
    return true;
}

}  // namespace

int runPlay(const Options& options) {
    useGameSearchPaths(options);
    int level = 0;
    if (!levelOption("play", options, level)) return 2;
    const long frames = options.getLong("frames", -1);
    if (options.has("frames") && frames < 1) {
        std::fprintf(stderr, "kpx play: --frames wants a count of frames, got '%s'\n", options.get("frames").c_str());
        return 2;
    }
    engine::WindowOptions windowOptions;
    if (options.has("window") && !parseSize(options.get("window"), windowOptions.windowSize)) {
        std::fprintf(stderr, "kpx play: --window wants WIDTHxHEIGHT, got '%s'\n", options.get("window").c_str());
        return 2;
    }
    PlatformAnswers answers;
    if (!startJavaSide("play", options, answers)) return 2;
    windowOptions.seed = options.getLong("seed", 1);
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
