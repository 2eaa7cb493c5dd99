// kpx check: the content checker over the files given, or over every shipped level and tutorial
// file; one line per problem on stdout, exit 1 when any is an error.
#include <cstdio>

#include "Startup.h"
#include "Verbs.h"
#include "check/Checker.h"

namespace kpx {

int runCheck(const Options& options) {
    useGameSearchPaths(options);
    kpxcheck::loadTables();
    std::vector<std::string> files = options.arguments();
    if (files.empty()) files = kpxcheck::shippedFiles(resourceDirectory(options));
    int errors = 0, warnings = 0;
    for (const std::string& file : files) {
        for (const kpxcheck::Problem& problem : kpxcheck::checkFile(file)) {
            std::printf("%s\n", problem.line().c_str());
            ++(problem.error ? errors : warnings);
        }
    }
    std::fprintf(stderr, "kpx check: %zu files, %d errors, %d warnings\n", files.size(), errors, warnings);
    return errors > 0 ? 1 : 0;
}

}  // namespace kpx
