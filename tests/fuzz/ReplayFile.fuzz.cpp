// Replay files: the bytes read as a replay; a replay that reads and ends within a few game
// seconds is also played back.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "FuzzSupport.h"
#include "bot/Replay.h"

namespace {
constexpr uint64_t kReplayedFrames = 5 * 60;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kpxfuzz::setUp();
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    kpxbot::Recording recording;
    std::string error;
    if (!kpxbot::readRecording(in, recording, error)) return 0;
    if (recording.endFrame <= kReplayedFrames) kpxbot::replay(recording);
    return 0;
}
