#include "Startup.h"

#include <cstdio>
#include <string>

#include "engine/services/FileUtils.h"

namespace kpx {

void useGameSearchPaths(const Options& options) {
    engine::FileUtils::instance().setSearchPaths({resourceDirectory(options), KPX_GENERATED_RESOURCES});
}

bool levelExists(const char* verb, long level, const std::string& asGiven) {
    const std::string file = "kpx_guanqia/" + std::to_string(level) + ".json";
    if (level >= 1 && engine::FileUtils::instance().isFileExist(file)) return true;
    std::fprintf(stderr, "kpx %s: no level '%s' (looked for %s)\n", verb, asGiven.c_str(), file.c_str());
    return false;
}

bool levelOption(const char* verb, const Options& options, int& level) {
    const long value = options.getLong("level", 1);
    if (!levelExists(verb, value, options.get("level", "1"))) return false;
    level = static_cast<int>(value);
    return true;
}

}  // namespace kpx
