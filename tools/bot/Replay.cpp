/*
 * Turns a recorded bot run into text and back, and plays it again to see whether the game still
 * behaves the same. Writing merges hashes, attempt ends and touches into one list ordered by
 * frame; reading goes line by line and stops at the first malformed one with a message. Replaying
 * builds a game session from the recording and walks the three lists with one index each: at every
 * frame it compares what was recorded there, queues that frame's touches, then steps. This needs
 * each list in frame order, which the reader enforces.
 */
#include "Replay.h"

#include <algorithm>
#include <cstdio>
#include <istream>
#include <ostream>
#include <sstream>
#include <vector>

#include "BoardHash.h"
#include "kpx_Atlas.h"
#include "kpx_Scene.h"

namespace kpxbot {
namespace {

constexpr const char* kMagic = "kpx-replay";
// Compared exactly when reading, so a file with another number is refused. The message for a bad
// header spells the version out and must change together with this.
constexpr int kVersion = 2;

const char* phaseName(engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began: return "down";
        case engine::TouchPhase::Moved: return "move";
        case engine::TouchPhase::Ended: return "up";
        case engine::TouchPhase::Cancelled: return "cancel";
    }
    return "?";
}

// Compares with what phaseName writes, so the spellings live in one place. On an unknown name
// `phase` keeps its value.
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
    // Each number takes at most 15 characters, as in -1.17549435e-38, so two with a space and the
    // closing null need 32 of the 64.
    char text[64];
    std::snprintf(text, sizeof text, "%.9g %.9g", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

bool parseHash(const std::string& text, uint64_t& hash) {
    // Checked before converting, because std::stoull throws on text without digits or beyond its
    // range, and would accept a sign or 0x. Sixteen hex digits are exactly 64 bits.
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
    // Also returns true after a failed read, since the stream stays failed; callers therefore test
    // each read first and this last.
    bool done() {
        std::string extra;
        return !(m_in >> extra);
    }

private:
    std::istringstream m_in;
};

// One line of a replay file, with where it goes among the lines of its frame.
struct Entry {
    uint64_t frame;
    int rank;  // at one frame: hashes, results, touches
    std::string text;
};

// What is wrong with a line's frame, given the last frame seen so far (and taken as the last one
// when right): going back, or beyond the longest run; empty when nothing is.
std::string frameFault(uint64_t frame, uint64_t& last) {
    // Equal frames pass: after 120, another 120 is fine and 119 goes back. `last` changes only
    // when both checks pass.
    if (frame > kLongestRunFrames)
        return "frame beyond the longest run, " + std::to_string(kLongestRunFrames) + " frames (ten game hours)";
    if (frame < last) return "frame goes back";
    last = frame;
    return "";
}

}  // namespace

void writeRecording(std::ostream& out, const Recording& recording) {
    out << kMagic << ' ' << kVersion << '\n';
    out << "level " << recording.level << '\n';
    out << "seed " << recording.seed << '\n';
    std::vector<Entry> entries;
    for (const MoveHash& hash : recording.hashes)
        entries.push_back({hash.frame, 0, "hash " + std::to_string(hash.frame) + " " + hashText(hash.hash)});
    for (const AttemptEnd& end : recording.attempts)
        entries.push_back({end.frame, 1,
                           "result " + std::to_string(end.frame) + " " + std::to_string(end.level) + " " +
                               resultName(end.result)});
    for (const InjectedTouch& touch : recording.touches)
        entries.push_back({touch.frame, 2,
                           "touch " + std::to_string(touch.frame) + " " + phaseName(touch.phase) + " " + point(touch.point)});
    // Sorts by frame, then by rank, so at frame 120 a hash precedes a result and a result precedes
    // a touch. The sort must be stable: two touches at one frame tie on both keys and have to keep
    // their recorded order, such as down before up.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        return a.frame != b.frame ? a.frame < b.frame : a.rank < b.rank;
    });
    for (const Entry& entry : entries) out << entry.text << '\n';
    out << "end " << recording.endFrame << ' ' << screenName(recording.endScreen) << '\n';
}

bool readRecording(std::istream& in, Recording& recording, std::string& error) {
    // Clears what the caller passed in, so nothing old survives. After a failure it may hold the
    // records read before the bad line.
    recording = Recording();
    std::string text;
    int number = 0;
    // Shared by touch, hash, result and end lines, so the frame order holds across kinds and not
    // just within each one.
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
        // A blank line is refused even after the end line, as this test comes first. The newline
        // closing the last line is no blank line: std::getline yields nothing further for it.
        if (!line.read(kind)) return fail("empty line");
        if (number == 1) {
            int version = 0;
            if (kind != kMagic || !line.read(version) || version != kVersion || !line.done())
                return fail("not a replay file of this version (wants \"kpx-replay 2\")");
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
            if (const std::string fault = frameFault(touch.frame, last); !fault.empty()) return fail(fault);
            recording.touches.push_back(touch);
        } else if (kind == "hash") {
            MoveHash hash;
            std::string digits;
            if (!line.read(hash.frame) || !line.read(digits) || !parseHash(digits, hash.hash) || !line.done())
                return fail("bad hash (wants: hash FRAME 16-hex-digits)");
            if (const std::string fault = frameFault(hash.frame, last); !fault.empty()) return fail(fault);
            recording.hashes.push_back(hash);
        } else if (kind == "result") {
            AttemptEnd end;
            std::string result;
            if (!line.read(end.frame) || !line.read(end.level) || end.level < 1 || !line.read(result) ||
                !parseResult(result, end.result) || !line.done())
                return fail("bad result (wants: result FRAME LEVEL win|lose|stuck)");
            if (const std::string fault = frameFault(end.frame, last); !fault.empty()) return fail(fault);
            recording.attempts.push_back(end);
        } else if (kind == "end") {
            std::string screen;
            if (!line.read(recording.endFrame) || !line.read(screen) || !screenNamed(screen, recording.endScreen) ||
                !line.done())
                return fail("bad end (wants: end FRAME SCREEN)");
            // `last` holds the frame of the latest record here, so an end before it is refused and
            // no record can lie beyond the end.
            if (const std::string fault = frameFault(recording.endFrame, last); !fault.empty()) return fail(fault);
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

namespace {

// Replays one recording, frame by frame.
class Replayer {
public:
    // Only a reference to the recording is kept, so it must outlive this object. m_finger takes
    // the host of m_session, so m_session has to stay declared before it: members are initialised
    // in declaration order.
    Replayer(const Recording& recording, const std::string& dataDir)
        : m_recording(recording), m_session(sessionOptions(recording, dataDir)), m_finger(m_session.host()) {}

    ReplayCheck run() {
        engine::HeadlessHost& host = m_session.host();
        while (true) {
            // Comes before the end test, so hashes and attempt ends recorded at endFrame itself
            // are still compared; touches there are not injected, as no step follows. On a false
            // return the mismatch is already in m_check.
            if (!checkHashes() || !checkAttempts()) return m_check;
            if (host.frames() >= m_recording.endFrame) break;
            // Injects every touch of this frame before stepping. With touches at 10, 10 and 12,
            // the first two go in at frame 10 and the third waits.
            for (; m_nextTouch < m_recording.touches.size() && m_recording.touches[m_nextTouch].frame == host.frames();
                 ++m_nextTouch)
                m_finger.inject(m_recording.touches[m_nextTouch].phase, m_recording.touches[m_nextTouch].point);
            host.step();
        }
        const Screen screen = currentScreen().screen;
        if (screen != m_recording.endScreen)
            return differ(std::string("the run ends on the ") + screenName(screen) + " screen, recorded " +
                          screenName(m_recording.endScreen));
        // An entry is left over when no check ran at its frame. The index counts from 0 and the
        // message from 1: m_nextHash 4 names move 5.
        if (m_nextHash < m_recording.hashes.size())
            return differ("the hash of move " + std::to_string(m_nextHash + 1) + " (frame " +
                          std::to_string(m_recording.hashes[m_nextHash].frame) + ") was never reached");
        if (m_nextAttempt < m_recording.attempts.size())
            return differ("the end of attempt " + std::to_string(m_nextAttempt + 1) + " (frame " +
                          std::to_string(m_recording.attempts[m_nextAttempt].frame) + ") was never reached");
        m_check.matches = true;
        return m_check;
    }

private:
    static SessionOptions sessionOptions(const Recording& recording, const std::string& dataDir) {
        SessionOptions options;
        options.level = recording.level;
        options.seed = recording.seed;
        options.dataDir = dataDir;
        return options;
    }

    bool checkHashes() {
        for (; m_nextHash < m_recording.hashes.size() && m_recording.hashes[m_nextHash].frame == m_session.host().frames();
             ++m_nextHash) {
            const kpx_Atlas* board = m_session.board();
            // Without a board the hash counts as 0, so it agrees only with a recorded 0.
            const uint64_t hash = board ? boardHash(*board) : 0;
            if (hash != m_recording.hashes[m_nextHash].hash) {
                differ("after move " + std::to_string(m_nextHash + 1) + " the board hash is " + hashText(hash) +
                       ", recorded " + hashText(m_recording.hashes[m_nextHash].hash));
                return false;
            }
            ++m_check.movesChecked;
        }
        return true;
    }

    bool checkAttempts() {
        for (; m_nextAttempt < m_recording.attempts.size() &&
               m_recording.attempts[m_nextAttempt].frame == m_session.host().frames();
             ++m_nextAttempt) {
            const AttemptEnd& recorded = m_recording.attempts[m_nextAttempt];
            const RunResult result = resultOf(currentScreen().screen);
            const kpx_Scene* scene = m_session.gameScene();
            // Without a game scene there is no level to ask, so the recorded one stands in and
            // only the result decides.
            const int level = scene ? scene->getLevel() : recorded.level;
            if (result != recorded.result || level != recorded.level) {
                differ("attempt " + std::to_string(m_nextAttempt + 1) + " ends as " + resultName(result) + " at level " +
                       std::to_string(level) + ", recorded " + resultName(recorded.result) + " at level " +
                       std::to_string(recorded.level));
                return false;
            }
            ++m_check.attemptsChecked;
        }
        return true;
    }

    // Leaves `matches` false and keeps the counts so far. The two check methods use it just to
    // store the message; run() returns its value.
    ReplayCheck differ(const std::string& why) {
        m_check.mismatch = "frame " + std::to_string(m_session.host().frames()) + ": " + why;
        return m_check;
    }

    const Recording& m_recording;
    GameSession m_session;
    Finger m_finger;
    ReplayCheck m_check;
    size_t m_nextTouch = 0;
    size_t m_nextHash = 0;
    size_t m_nextAttempt = 0;
};

}  // namespace

ReplayCheck replay(const Recording& recording, const std::string& dataDir) { return Replayer(recording, dataDir).run(); }

}  // namespace kpxbot
