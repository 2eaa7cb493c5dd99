#include "Startup.h"

#include <cstdio>
#include <string>

#include "engine/services/FileUtils.h"

namespace kpx {

void useGameSearchPaths(const Options& options) {
    engine::FileUtils::instance().setSearchPaths({resourceDirectory(options), KPX_GENERATED_RESOURCES});
}

bool levelOption(const char* verb, const Options& options, int& level) {
    const long value = options.getLong("level", 1);
    const std::string file = "kpx_guanqia/" + std::to_string(value) + ".json";
    if (value < 1 || !engine::FileUtils::instance().isFileExist(file)) {
        std::fprintf(stderr, "kpx %s: no level '%s' (looked for %s)\n", verb, options.get("level", "1").c_str(),
                     file.c_str());
        return false;
    }
    level = static_cast<int>(value);
    return true;
}

}  // namespace kpx
