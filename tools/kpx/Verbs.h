#pragma once
// The verbs of the kpx command; each returns the process exit code.

#include "Options.h"

namespace kpx {

int runDemo(const Options& options);
int runPlay(const Options& options);
int runShot(const Options& options);
int runAutoplay(const Options& options);
int runReplay(const Options& options);
int runCheck(const Options& options);
int runSimulate(const Options& options);

}  // namespace kpx
