// Tutorial files: the bytes as the list of tutorial levels, then as the tutorial of level 1,
// which is played for a few moves with it (FuzzSupport.h, shortRun).

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"
#include "kpx_TutorialManager.h"

namespace {

constexpr char kLevels[] = "kpx_Doc_JSON/tutorial.json";

void readTutorialLevels() {
    delete kpx_TutorialManager::getInstance();
    kpx_TutorialManager::getInstance();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kpxfuzz::setUp();
    kpxfuzz::writeScratch(kLevels, data, size);
    readTutorialLevels();
    kpxfuzz::writeScratch(kLevels, R"({"kpxTutorialLevelID": [1]})");
    kpxfuzz::writeScratch("kpx_Doc_JSON/tutorial_0001.json", data, size);
    readTutorialLevels();
    kpxfuzz::shortRun(1, 2);
    delete kpx_TutorialManager::getInstance();
    return 0;
}
