// kpx check: the content checker over the files given, or over every shipped level and tutorial
// file (and then the order in which the levels teach); one line per problem on stdout, exit 1
// when any is an error.
#include <cstdio>

#include "Startup.h"
#include "Verbs.h"
#include "check/Checker.h"

namespace kpx {

int runCheck(const Options& options) {
    useGameSearchPaths(options);
    kpxcheck::loadTables();
    std::vector<std::string> files = options.arguments();
    const bool wholeSet = files.empty();
    if (wholeSet) files = kpxcheck::shippedFiles(resourceDirectory(options));
    int errors = 0, warnings = 0;
    const auto report = [&](const std::vector<kpxcheck::Problem>& problems) {
        for (const kpxcheck::Problem& problem : problems) {
            std::printf("%s\n", problem.line().c_str());
            ++(problem.error ? errors : warnings);
        }
    };
    for (const std::string& file : files) report(kpxcheck::checkFile(file));
    // The order in which the levels teach is a rule of the whole set, not of one file.
    if (wholeSet) report(kpxcheck::checkTeachingOrder(resourceDirectory(options)));
    std::fprintf(stderr, "kpx check: %zu files, %d errors, %d warnings\n", files.size(), errors, warnings);
    return errors > 0 ? 1 : 0;
}

}  // namespace kpx
