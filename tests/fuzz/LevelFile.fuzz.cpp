// Level files: the bytes as level 1, loaded and played for a few moves (FuzzSupport.h, shortRun):
// the game must refuse the level or keep getting on.

#include <cstddef>
#include <cstdint>

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kpxfuzz::setUp();
    kpxfuzz::writeScratch("kpx_guanqia/1.json", data, size);
    kpxfuzz::shortRun(1, 8);
    return 0;
}
