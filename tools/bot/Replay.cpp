#include "Replay.h"

#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>

#include "BoardHash.h"
#include "kpx_Atlas.h"

namespace kpxbot {
namespace {

constexpr const char* kMagic = "kpx-replay";
constexpr int kVersion = 1;

const char* phaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began: return "down";
        case engine::TouchPhase::Moved: return "move";
        case engine::TouchPhase::Ended: return "up";
        case engine::TouchPhase::Cancelled: return "cancel";
    }
    return "?";
}

bool parsePhase(const std::string& name, engine::TouchPhase& phase) {
    for (engine::TouchPhase p : {engine::TouchPhase::Began, engine::TouchPhase::Moved, engine::TouchPhase::Ended,
                                 engine::TouchPhase::Cancelled}) {
        if (name == phaseName(p)) {
            phase = p;
            return true;
        }
    }
    return false;
}

bool parseResult(const std::string& name, RunResult& result) {
    for (RunResult r : {RunResult::Win, RunResult::Lose, RunResult::Stuck}) {
        if (name == resultName(r)) {
            result = r;
            return true;
        }
    }
    return false;
}

// Nine significant digits bring a float back exactly.
std::string point(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

bool parseHash(const std::string& text, uint64_t& hash) {
    if (text.size() != 16 || text.find_first_not_of("0123456789abcdef") != std::string::npos) return false;
    hash = std::stoull(text, nullptr, 16);
    return true;
}

// Reads one line's fields; `rest` must be empty afterwards.
class Line {
public:
    explicit Line(const std::string& text) : m_in(text) {}
    template <class T>
    bool read(T& value) {
        return static_cast<bool>(m_in >> value);
    }
    bool done() {
        std::string extra;
        return !(m_in >> extra);
    }

private:
    std::istringstream m_in;
};

// Frames seen so far never decrease.
bool inOrder(uint64_t frame, uint64_t& last) {
    if (frame < last) return false;
    last = frame;
    return true;
}

}  // namespace

void writeRecording(std::ostream& out, const Recording& recording) {
    out << kMagic << ' ' << kVersion << '\n';
    out << "level " << recording.level << '\n';
    out << "seed " << recording.seed << '\n';
    // Touches and hashes interleaved by frame; a move's hash comes before the touches queued at
    // the same frame, as it was taken first.
    size_t t = 0, h = 0;
    while (t < recording.touches.size() || h < recording.hashes.size()) {
        const bool hashFirst = h < recording.hashes.size() &&
                               (t == recording.touches.size() || recording.hashes[h].frame <= recording.touches[t].frame);
        if (hashFirst) {
            out << "hash " << recording.hashes[h].frame << ' ' << hashText(recording.hashes[h].hash) << '\n';
            ++h;
        } else {
            const InjectedTouch& touch = recording.touches[t++];
            out << "touch " << touch.frame << ' ' << phaseName(touch.phase) << ' ' << point(touch.point) << '\n';
        }
    }
    out << "end " << recording.endFrame << ' ' << resultName(recording.result) << '\n';
}

bool readRecording(std::istream& in, Recording& recording, std::string& error) {
    recording = Recording();
    std::string text;
    int number = 0;
    uint64_t last = 0;
    bool haveLevel = false, haveSeed = false, ended = false;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        return false;
    };
    while (std::getline(in, text)) {
        ++number;
        Line line(text);
        std::string kind;
        if (!line.read(kind)) return fail("empty line");
        if (number == 1) {
            int version = 0;
            if (kind != kMagic || !line.read(version) || version != kVersion || !line.done())
                return fail("not a replay file (wants \"kpx-replay 1\")");
            continue;
        }
        if (ended) return fail("nothing may follow the end line");
        if (kind == "level") {
            if (!line.read(recording.level) || recording.level < 1 || !line.done()) return fail("bad level");
            haveLevel = true;
        } else if (kind == "seed") {
            if (!line.read(recording.seed) || !line.done()) return fail("bad seed");
            haveSeed = true;
        } else if (kind == "touch") {
            InjectedTouch touch;
            std::string phase;
            if (!line.read(touch.frame) || !line.read(phase) || !parsePhase(phase, touch.phase) ||
                !line.read(touch.point.x) || !line.read(touch.point.y) || !line.done())
                return fail("bad touch (wants: touch FRAME down|move|up|cancel X Y)");
            if (!inOrder(touch.frame, last)) return fail("frame goes back");
            recording.touches.push_back(touch);
        } else if (kind == "hash") {
            MoveHash hash;
            std::string digits;
            if (!line.read(hash.frame) || !line.read(digits) || !parseHash(digits, hash.hash) || !line.done())
                return fail("bad hash (wants: hash FRAME 16-hex-digits)");
            if (!inOrder(hash.frame, last)) return fail("frame goes back");
            recording.hashes.push_back(hash);
        } else if (kind == "end") {
            std::string result;
            if (!line.read(recording.endFrame) || !line.read(result) || !parseResult(result, recording.result) ||
                !line.done())
                return fail("bad end (wants: end FRAME win|lose|stuck)");
            if (!inOrder(recording.endFrame, last)) return fail("frame goes back");
            ended = true;
        } else {
            return fail("unknown record '" + kind + "'");
        }
    }
    if (number == 0) {
        error = "empty file";
        return false;
    }
    if (!haveLevel || !haveSeed || !ended) {
        error = "incomplete: a replay needs a level, a seed and an end line";
        return false;
    }
    return true;
}

ReplayCheck replay(const Recording& recording, const std::string& dataDir) {
    SessionOptions options;
    options.level = recording.level;
    options.seed = recording.seed;
    options.dataDir = dataDir;
    LevelSession session(options);
    engine::HeadlessHost& host = session.host();
    Finger finger(host);
    ReplayCheck check;
    size_t nextTouch = 0;
    size_t nextHash = 0;
    auto differ = [&](const std::string& why) {
        check.mismatch = "frame " + std::to_string(host.frames()) + ": " + why;
        return check;
    };
    while (true) {
        const uint64_t frame = host.frames();
        for (; nextHash < recording.hashes.size() && recording.hashes[nextHash].frame == frame; ++nextHash) {
            const kpx_Atlas* board = session.board();
            const uint64_t hash = board ? boardHash(*board) : 0;
            if (hash != recording.hashes[nextHash].hash)
                return differ("after move " + std::to_string(nextHash + 1) + " the board hash is " + hashText(hash) +
                              ", recorded " + hashText(recording.hashes[nextHash].hash));
            ++check.movesChecked;
        }
        const EndScreen end = session.endScreen();
        if (frame >= recording.endFrame) {
            if (resultOf(end) != recording.result)
                return differ(std::string("the run ends as ") + resultName(resultOf(end)) + ", recorded " +
                              resultName(recording.result));
            if (nextHash < recording.hashes.size())
                return differ("the hash of move " + std::to_string(nextHash + 1) + " (frame " +
                              std::to_string(recording.hashes[nextHash].frame) + ") was never reached");
            break;
        }
        if (end.end != LevelEnd::None)
            return differ(std::string("the level ended (") + end.name + "), recorded at frame " +
                          std::to_string(recording.endFrame));
        for (; nextTouch < recording.touches.size() && recording.touches[nextTouch].frame == frame; ++nextTouch)
            finger.inject(recording.touches[nextTouch].phase, recording.touches[nextTouch].point);
        host.step();
    }
    check.matches = true;
    return check;
}

}  // namespace kpxbot
